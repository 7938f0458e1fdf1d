// The simulator on a small collection: its means agree with the exact odds within a few standard
// errors, the same seed gives the same figures on any number of threads, every goal run ends, and
// buying and levelling up follow the game's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "app/designer/Simulator.h"

namespace {

using Kind = Simulator::Kind;
using Rarity = SkirmersScriptableObjects::rarity;

SkirmersScriptableObjects Def(const char* name, Rarity rarity) {
    SkirmersScriptableObjects d;
    d.name = name;
    d.Rarity = rarity;
    d.Skins = {"body"};
    return d;
}

// Six skirmers: two owned below level 9 (they can receive power points), one owned at level 9, three
// to win; a price table whose row L costs 10 L coins and 20 L points.
struct World {
    std::vector<SkirmersScriptableObjects> skirmers{Def("a", Rarity::Common), Def("b", Rarity::Common),
                                                    Def("c", Rarity::Rare),   Def("d", Rarity::Epic),
                                                    Def("e", Rarity::Epic),   Def("f", Rarity::Chromatic)};
    std::vector<UpgradeCost> costs;
    SimStart start;

    World() {
        for (int level = 0; level < 10; ++level)
            costs.push_back({.price = 10 * level, .needPoints = 20 * level});
        start.skirmers = {{.level = 1, .unlocked = true},
                          {.level = 3, .needPoints = 60, .unlocked = true},
                          {.level = 9, .needPoints = 180, .unlocked = true},
                          {},
                          {},
                          {}};
    }
    // The simulator keeps a pointer to the box: it must outlive it.
    Simulator Make(const BoxScriptableObjects& box) const {
        return Simulator({.box = &box, .skirmers = &skirmers, .upgradeCosts = &costs}, start);
    }
    Simulator Make(const BoxScriptableObjects&& box) const = delete;
};

BoxScriptableObjects Paid() {
    BoxScriptableObjects b;
    b.name = "test_chest";
    b.PriceType = BoxScriptableObjects::PriceTypes::Coin;
    b.BoxPrice = 100;
    b.coinChance = 50;
    b.CoinMax_num = 3;
    b.CoinChance_values = {5, 15};
    b.PowerPointChance = 70;
    b.PowerPointMax_num = 4;  // two can receive: only the first two attempts count
    b.PowerPointChance_values = {2, 9};
    b.NewSkirmerChance = 40;
    b.NewSkirmerMax_num = 5;  // three to win
    b.GemChance = 0;          // still one in 101
    b.GemMax_num = 2;
    b.GemChance_values = {1, 4};
    return b;
}

BoxScriptableObjects Vexa() {
    BoxScriptableObjects b = Paid();
    b.name = "test_vexa";
    b.PriceType = BoxScriptableObjects::PriceTypes::VexaBox;
    return b;
}

double StdDev(const SimHistogram& h) {
    const double mean = h.Mean();
    double sum = 0;
    for (const auto& [value, count] : h.Counts())
        sum += static_cast<double>(count) * (value - mean) * (value - mean);
    return std::sqrt(sum / static_cast<double>(h.samples()));
}

// |mean - exact| within five standard errors of the run (exactly equal when nothing varies).
void ExpectNear(const SimHistogram& h, double exact, const std::string& what) {
    const double tolerance = 5 * StdDev(h) / std::sqrt(static_cast<double>(h.samples())) + 1e-9;
    EXPECT_NEAR(h.Mean(), exact, tolerance) << what;
}

const BoxOdds::Kind& ExactOf(const BoxOdds& o, Kind k) {
    return k == Kind::Coin          ? o.coin
           : k == Kind::Gem         ? o.gem
           : k == Kind::PowerPoints ? o.powerPoints
                                    : o.newSkirmer;
}

}  // namespace

TEST(Simulator, MeansAgreeWithTheExactOddsWithinFiveStandardErrors) {
    struct Case {
        const char* name;
        BoxScriptableObjects box;
        bool nobodyToReceive;  // every owned skirmer at level 9 and none to win: a VexaBox shows coins
    };
    const Case cases[] = {
        {"paid, capped", Paid(), false}, {"VexaBox", Vexa(), false}, {"VexaBox, no targets", Vexa(), true}};
    constexpr uint64_t kOpenings = 200'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        if (c.nobodyToReceive)
            for (SimSkirmer& s : world.start.skirmers) s = {.level = 9, .unlocked = true};
        Simulator sim = world.Make(c.box);
        Simulator::Control control;
        const Simulator::OpeningsResult r = sim.Openings(kOpenings, 11, 2, control);
        ASSERT_EQ(r.done, kOpenings);
        for (Kind k : {Kind::Coin, Kind::Gem, Kind::PowerPoints, Kind::NewSkirmer}) {
            const size_t i = static_cast<size_t>(Simulator::Index(k));
            const BoxOdds::Kind& exact = ExactOf(r.exact, k);
            ExpectNear(r.count[i], exact.expected, std::string(Simulator::KindName(k)) + " count");
            ExpectNear(r.amount[i], k == Kind::NewSkirmer ? exact.expected : exact.expectedAmount,
                       std::string(Simulator::KindName(k)) + " amount");
        }
        // Power points go only to owned skirmers below level 9, wins only to skirmers still locked.
        int64_t points = 0;
        uint64_t won = 0;
        for (size_t s = 0; s < world.skirmers.size(); ++s) {
            const SimSkirmer& at = world.start.skirmers[s];
            if (!at.unlocked || at.level == 9) {
                EXPECT_EQ(r.pointsBySkirmer[s], 0) << "skirmer " << s;
            }
            if (at.unlocked) {
                EXPECT_EQ(r.wonBySkirmer[s], 0u) << "skirmer " << s;
            }
            points += r.pointsBySkirmer[s];
            won += r.wonBySkirmer[s];
        }
        const size_t pp = static_cast<size_t>(Simulator::Index(Kind::PowerPoints));
        const size_t ns = static_cast<size_t>(Simulator::Index(Kind::NewSkirmer));
        EXPECT_DOUBLE_EQ(static_cast<double>(points), r.amount[pp].Mean() * kOpenings);
        EXPECT_DOUBLE_EQ(static_cast<double>(won), r.count[ns].Mean() * kOpenings);
    }
}

TEST(Simulator, ThePaidRollsCapsHold) {
    // Two can receive power points and three can be won: no opening gives more, whatever the attempts.
    World world;
    const BoxScriptableObjects box = Paid();
    Simulator sim = world.Make(box);
    Simulator::Control control;
    const Simulator::OpeningsResult r = sim.Openings(50'000, 3, 1, control);
    EXPECT_LE(r.count[static_cast<size_t>(Simulator::Index(Kind::PowerPoints))].Max(), 2);
    EXPECT_LE(r.count[static_cast<size_t>(Simulator::Index(Kind::NewSkirmer))].Max(), 3);
    EXPECT_DOUBLE_EQ(r.exact.powerPoints.expected, 2 * 71.0 / 101);
}

TEST(Simulator, TheSameSeedGivesTheSameFiguresOnOneThreadOrFour) {
    World world;
    const BoxScriptableObjects box = Paid();
    Simulator sim = world.Make(box);
    Simulator::Control c1, c4, other;
    // Several pieces of kChunk openings, the last one short.
    const uint64_t n = 3 * Simulator::kChunk + 123;
    const Simulator::OpeningsResult one = sim.Openings(n, 42, 1, c1);
    const Simulator::OpeningsResult four = sim.Openings(n, 42, 4, c4);
    EXPECT_EQ(one, four);
    EXPECT_FALSE(one == sim.Openings(n, 43, 4, other));

    const Simulator::Goal all;
    Simulator::Control u1, u4, b1, b4;
    EXPECT_EQ(sim.Until(all, true, 300, 100000, 42, 1, u1), sim.Until(all, true, 300, 100000, 42, 4, u4));
    EXPECT_EQ(sim.Budget(5000, true, 300, 100000, 42, 1, b1), sim.Budget(5000, true, 300, 100000, 42, 4, b4));
}

TEST(Simulator, EveryGoalRunEnds) {
    World world;
    BoxScriptableObjects noSkirmers = Paid();
    noSkirmers.NewSkirmerMax_num = 0;
    Simulator none = world.Make(noSkirmers);
    EXPECT_NE(none.Unreachable({}).find("never gives a new skirmer"), std::string::npos);
    EXPECT_NE(
        none.Unreachable({.type = Simulator::Goal::Type::Rarity, .rarity = Rarity::Epic}).find("never gives"),
        std::string::npos);
    World belowNine;  // nobody at level 9 yet
    belowNine.start.skirmers[2] = {.level = 2, .needPoints = 40, .unlocked = true};
    BoxScriptableObjects noPoints = Paid();
    noPoints.PowerPointChance_values = {0, 0};
    EXPECT_NE(belowNine.Make(noPoints)
                  .Unreachable({.type = Simulator::Goal::Type::Level, .level = 5})
                  .find("power points"),
              std::string::npos);

    // A rarity the catalogue lacks; one already owned needs no opening at all.
    const BoxScriptableObjects paid = Paid();
    Simulator sim = world.Make(paid);
    EXPECT_NE(sim.Unreachable({.type = Simulator::Goal::Type::Rarity, .rarity = Rarity::Legendary})
                  .find("no skirmer"),
              std::string::npos);
    Simulator::Control control;
    const Simulator::RunsResult owned = sim.Until(
        {.type = Simulator::Goal::Type::Rarity, .rarity = Rarity::Common}, false, 10, 1000, 1, 1, control);
    EXPECT_EQ(owned.openings.Max(), 0);

    // A chance of 0 still wins one time in 101: every run completes the collection.
    BoxScriptableObjects slow = Paid();
    slow.NewSkirmerChance = 0;
    slow.NewSkirmerMax_num = 1;
    const Simulator::RunsResult done = world.Make(slow).Until({}, false, 50, 1'000'000, 5, 2, control);
    EXPECT_EQ(done.done, 50);
    EXPECT_EQ(done.unreached, 0u);
    EXPECT_GE(done.openings.Min(), 3);
    EXPECT_EQ(done.collection.Min(), 6);

    // A run that cannot finish within the opening limit gives up there.
    const Simulator::RunsResult cut = world.Make(slow).Until({}, false, 20, 2, 5, 2, control);
    EXPECT_EQ(cut.done, 20);
    EXPECT_EQ(cut.unreached, 20u);
    EXPECT_EQ(cut.openings.samples(), 0u);
}

TEST(Simulator, ALevelGoalLevelsUpWithTheGamesRule) {
    // Each opening gives 20 points to the one owned skirmer and 10 coins; row 1 costs 10 coins and 20
    // points, row 2 costs 20 coins and 40 points: level 2 after the first opening, level 3 after the third.
    World world;
    world.start.skirmers = {{.level = 1, .unlocked = true}, {}, {}, {}, {}, {}};
    world.start.coins = 0;
    BoxScriptableObjects box = Paid();
    box.coinChance = 100;
    box.CoinMax_num = 1;
    box.CoinChance_values = {10, 10};
    box.PowerPointChance = 100;
    box.PowerPointMax_num = 1;
    box.PowerPointChance_values = {20, 20};
    box.NewSkirmerMax_num = 0;
    box.GemMax_num = 0;
    Simulator sim = world.Make(box);
    Simulator::Control control;
    const Simulator::RunsResult r =
        sim.Until({.type = Simulator::Goal::Type::Level, .level = 3}, false, 5, 100, 1, 1, control);
    EXPECT_EQ(r.openings.Min(), 3);
    EXPECT_EQ(r.openings.Max(), 3);
    EXPECT_EQ(r.upgrades.Max(), 2);
    EXPECT_EQ(r.coinsLeft.Max(), 0);
}

TEST(Simulator, ABudgetBuysUntilThePriceIsNoLongerThere) {
    // 1000 coins, a price of 100, 50 coins back each time: 19 openings, 50 coins left.
    World world;
    world.start.coins = 7;  // replaced by the budget
    BoxScriptableObjects box = Paid();
    box.coinChance = 100;
    box.CoinMax_num = 1;
    box.CoinChance_values = {50, 50};
    Simulator sim = world.Make(box);
    Simulator::Control control;
    const Simulator::RunsResult r = sim.Budget(1000, false, 10, 100000, 1, 2, control);
    EXPECT_EQ(r.openings.Min(), 19);
    EXPECT_EQ(r.openings.Max(), 19);
    EXPECT_EQ(r.coinsLeft.Max(), 50);
    EXPECT_EQ(r.unreached, 0u);

    // A box that pays back more than it costs would be bought for ever: the limit ends each run.
    box.CoinChance_values = {150, 150};
    const Simulator::RunsResult endless = world.Make(box).Budget(1000, false, 4, 500, 1, 2, control);
    EXPECT_EQ(endless.unreached, 4u);
    EXPECT_EQ(endless.openings.Min(), 500);
}

TEST(Simulator, AStopRequestEndsTheWorkEarly) {
    World world;
    const BoxScriptableObjects box = Paid();
    Simulator sim = world.Make(box);
    Simulator::Control control;
    control.stop = true;
    const Simulator::OpeningsResult r = sim.Openings(100 * Simulator::kChunk, 1, 4, control);
    EXPECT_LT(r.done, r.asked);
    EXPECT_EQ(r.count[0].samples(), r.done);
}
