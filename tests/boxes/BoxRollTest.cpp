// The drop roll as plain functions: one attempt's chance, capped attempts by attempt index, the paid
// roll's list and counters, the VexaBox pick, and amount draws.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "boxes/BoxRoll.h"
#include "boxes/DropKinds.h"
#include "platform/services/Random.h"
#include "tests/boxes/DrawSources.h"

namespace {

using boxtest::DrawTree;
using boxtest::ScriptedDraws;
using Drop = BoxRoll::Drop;

// Each possible draw is fed in once, so the success count is exact, not sampled. An attempt
// succeeds when its draw is at most the chance: a chance of 50 wins on 0..50, which is 51 draws,
// and a chance of 0 still wins on the draw 0.
TEST(BoxRoll, AnAttemptSucceedsForDrawsUpToTheChance) {
    // Over the 101 equally likely draws 0..100: (c + 1) successes for c in 0..100.
    struct Case {
        int chance, successes;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 1}, {1, 2}, {50, 51}, {99, 100}, {100, 101}, {250, 101}};
    for (const Case& c : cases) {
        int successes = 0;
        for (int r = 0; r <= 100; ++r) {
            // A new one-value script for each draw also checks that an attempt draws no more than
            // once, since a second draw would fail the test.
            ScriptedDraws draws{{r}};
            if (BoxRoll::Attempt(c.chance, draws)) ++successes;
        }
        EXPECT_EQ(successes, c.successes) << "chance " << c.chance;
    }
}

// The cap limits which attempts may count, not how many successes are kept. With draws 60, 99, 0,
// 0, 0 at chance 50 and cap 2, attempts 0 and 1 fail and the three later successes are ignored,
// giving 0; a cap on the total would give 2.
TEST(BoxRoll, CappedAttemptsCountByAttemptIndexAndStillDraw) {
    struct Case {
        const char* what;
        int chance, maxCount, cap;
        std::vector<int> draws;
        int added;
    } cases[] = {
        {"5 sure attempts, 2 targets", 100, 5, 2, {7, 7, 7, 7, 7}, 2},
        {"the first two fail: the later successes cannot add", 50, 5, 2, {60, 99, 0, 0, 0}, 0},
        {"only the second of the first two succeeds", 50, 5, 2, {60, 3, 0, 0, 0}, 1},
        {"no target", 100, 3, 0, {0, 0, 0}, 0},
        {"more targets than attempts", 100, 2, 9, {0, 0}, 2},
        {"no attempts", 100, 0, 4, {}, 0},
        {"negative attempts", 100, -3, 4, {}, 0},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws{c.draws};
        EXPECT_EQ(BoxRoll::CappedAttempts(c.chance, c.maxCount, c.cap, draws), c.added) << c.what;
        // Attempts past the cap use up a draw too, so the number of draws depends on maxCount
        // alone and the draws after them do not shift with the collection.
        EXPECT_TRUE(draws.allUsed()) << c.what << ": every attempt draws";
    }
}

// The arguments are chance and maximum pairs in the order of the drop list: coin, power points,
// new skirmer, gem.
BoxScriptableObjects Definition(int coin, int coinMax, int pp, int ppMax, int ns, int nsMax, int gem,
                                int gemMax) {
    BoxScriptableObjects d;
    d.name = "test_box";
    d.coinChance = coin;
    d.CoinMax_num = coinMax;
    d.PowerPointChance = pp;
    d.PowerPointMax_num = ppMax;
    d.NewSkirmerChance = ns;
    d.NewSkirmerMax_num = nsMax;
    d.GemChance = gem;
    d.GemMax_num = gemMax;
    return d;
}

TEST(BoxRoll, APaidRollDrawsInTheOrderOfTheListAndFillsItsCounters) {
    // Box, 2 of 3 coins, 1 of 1 power point, 0 of 1 new skirmer, 3 of 3 gems.
    BoxScriptableObjects d = Definition(50, 3, 50, 1, 50, 1, 50, 3);
    // The box takes 100, the highest draw, and is still listed. Coins take 10, 80, 50 (50 still
    // succeeds), the power point 0, the new skirmer 90, and the gems 1, 2, 3.
    ScriptedDraws draws{{100, 10, 80, 50, 0, 90, 1, 2, 3}};
    BoxRoll::Counts c = BoxRoll::Paid(d, 4, 4, draws);
    EXPECT_TRUE(draws.allUsed());
    EXPECT_EQ(c, (BoxRoll::Counts{2, 1, 0, 3}));
    EXPECT_EQ(BoxRoll::PaidList(c),
              (std::vector<std::string>{"Box", "Coin", "Coin", "PowerPoints", "Gem", "Gem", "Gem"}));
    // The items are the box itself, two coins and one power point; gems are counted apart as
    // bonuses.
    EXPECT_EQ(c.itemsCount(), 4);
    EXPECT_EQ(c.bonusCount(), 3);
}

TEST(BoxRoll, PaidRollsOverDefinitionsAndSeedsKeepTheirInvariants) {
    const BoxScriptableObjects defs[] = {
        Definition(0, 0, 0, 0, 0, 0, 0, 0),           // rolls nothing: only "Box"
        Definition(100, 3, 0, 0, 0, 0, 0, 0),         // always three coins
        Definition(100, 2, 100, 5, 100, 4, 100, 2),   // every attempt succeeds; caps decide
        Definition(30, 5, 60, 5, 10, 3, 45, 4),       // a mixed box
        Definition(-10, 4, 100, -1, 100, 0, 101, 2),  // negative chance and counts
    };
    // `eligible` is the cap for power points and `locked` the cap for new skirmers; coins and gems
    // have no cap from the collection.
    struct Collection {
        int eligible, locked;
    } collections[] = {{0, 0}, {2, 0}, {0, 3}, {5, 20}};
    for (const BoxScriptableObjects& d : defs)
        for (const Collection& col : collections)
            for (uint64_t seed = 1; seed <= 200; ++seed) {
                vx::Random rng(seed);
                BoxRoll::Counts c = BoxRoll::Paid(d, col.eligible, col.locked, rng);
                EXPECT_LE(c.powerPoints, col.eligible);
                EXPECT_LE(c.newSkirmer, col.locked);
                EXPECT_LE(c.coin, std::max(0, d.CoinMax_num));
                EXPECT_LE(c.gem, std::max(0, d.GemMax_num));
                EXPECT_GE(std::min({c.coin, c.powerPoints, c.newSkirmer, c.gem}), 0);
                // No draw in 0..100 exceeds such a chance, so the count must be exactly the
                // maximum.
                if (d.coinChance >= 100) {
                    EXPECT_EQ(c.coin, d.CoinMax_num);
                }
                // Zero is left out on purpose, because a chance of 0 still succeeds on a draw of
                // 0.
                if (d.coinChance < 0) {
                    EXPECT_EQ(c.coin, 0);
                }
                if (d.PowerPointChance >= 100) {
                    // A maximum of 5 with 2 eligible gives 2, and a maximum of -1 gives 0.
                    // std::clamp needs its low bound not above its high one, so the collection
                    // counts must not be negative.
                    EXPECT_EQ(c.powerPoints, std::clamp(d.PowerPointMax_num, 0, col.eligible));
                }
                if (d.NewSkirmerChance >= 100) {
                    EXPECT_EQ(c.newSkirmer, std::clamp(d.NewSkirmerMax_num, 0, col.locked));
                }

                const std::vector<std::string> list = BoxRoll::PaidList(c);
                // ASSERT ends the test here, as front() on an empty list is undefined.
                ASSERT_FALSE(list.empty());
                EXPECT_EQ(list.front(), "Box");
                EXPECT_EQ(static_cast<int>(list.size()), c.itemsCount() + c.bonusCount());
                // The kinds come in the order Box, Coin, PowerPoints, NewSkirmer, Gem.
                for (size_t i = 1; i < list.size(); ++i)
                    EXPECT_LE(BoxRoll::DropFromName(list[i - 1]), BoxRoll::DropFromName(list[i]));
            }
}

// The first draw chooses the kind and the second belongs to the box. Gem is at 1 and power points
// at 2, unlike the order of the paid list, so the mapping is spelled out.
TEST(BoxRoll, TheVexaBoxPicksEachKindByItsDrawThenDrawsForTheBox) {
    const Drop expected[4] = {Drop::Coin, Drop::Gem, Drop::PowerPoints, Drop::NewSkirmer};
    for (int i = 0; i < 4; ++i) {
        ScriptedDraws draws{{i, 100}};
        EXPECT_EQ(BoxRoll::Vexa(draws), expected[i]);
        EXPECT_TRUE(draws.allUsed());
    }
}

// DrawTree visits each possible draw, so an amount left out and an amount outside the range both
// show up as a difference between the sets.
TEST(BoxRoll, AmountsCoverTheWholeInclusiveRange) {
    struct Case {
        std::array<int, 2> range;
        std::set<int> values;
    } cases[] = {
        {{5, 5}, {5}},
        {{1, 3}, {1, 2, 3}},
        {{3, 1}, {1, 2, 3}},  // authored the wrong way round
        {{INT_MAX - 1, INT_MAX}, {INT_MAX - 1, INT_MAX}},
        {{0, 0}, {0}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        DrawTree tree;
        do {
            seen.insert(BoxRoll::DrawAmount(c.range, tree));
        } while (tree.Next());
        EXPECT_EQ(seen, c.values) << c.range[0] << ".." << c.range[1];
    }
}

// Names must survive the trip to text and back, and a change of case, a plural or a trailing space
// must not match.
TEST(BoxRoll, DropNamesAreExact) {
    for (Drop d : {Drop::Box, Drop::Coin, Drop::PowerPoints, Drop::NewSkirmer, Drop::Gem})
        EXPECT_EQ(BoxRoll::DropFromName(BoxRoll::DropName(d)), d);
    for (const char* other : {"coin", "Gems", "", "Box "})
        EXPECT_EQ(BoxRoll::DropFromName(other), Drop::Unknown);
}

}  // namespace

namespace {

// The table of drop kinds: every row shows and grants something, and only the box itself makes no tile
// (the rest of the table's shape is checked when it compiles).
TEST(DropKinds, EveryRowHasItsPresenterAndGrantAndEveryRewardATile) {
    for (const DropKindRow& row : DropKinds::kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(row.present, nullptr);
        EXPECT_NE(row.grant, nullptr);
        // A row with a slot must have a tile and a row with a negative slot must have none; either
        // one alone fails.
        EXPECT_EQ(row.slot >= 0, row.tile != nullptr) << "a reward has a summary tile, the box none";
    }
}

}  // namespace
