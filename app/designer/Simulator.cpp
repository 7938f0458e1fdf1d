/*
 * Plays openings of one box on several threads and collects the distribution of what they give.
 * Openings starts every opening from the same state and credits nothing, while Budget and Until go
 * through Runs and OneRun, where a SimPlayer carries its wallet and collection from one opening to
 * the next. Workers take chunk or run numbers from an atomic counter, and each number gets its own
 * generator seeded by ChunkSeed, so the draws do not depend on which thread does the work. Each
 * worker fills a result of its own, and Merge adds these up after the threads have joined. A set
 * stop flag makes the workers return early with what they have.
 */
#include "app/designer/Simulator.h"

#include <algorithm>
#include <thread>

#include "boxes/BoxReveal.h"
#include "boxes/BoxRoll.h"
#include "boxes/DropKinds.h"
#include "characters/UpgradeRule.h"
#include "core/Amounts.h"
#include "platform/services/Random.h"

namespace {

using Drop = BoxRoll::Drop;
using Kind = Simulator::Kind;

// How often a worker looks at the stop flag and reports progress, in openings.
constexpr uint64_t kCheckEvery = 1024;

static_assert(Simulator::kKinds == DropKinds::kRewards, "the reports list every reward");
// KindOf returns a row's slot and the result arrays are read by Kind, so the two numberings must
// agree or figures would land under the wrong name.
static_assert(DropKinds::AtSlot(Simulator::Index(Kind::Coin)) == Drop::Coin &&
                  DropKinds::AtSlot(Simulator::Index(Kind::Gem)) == Drop::Gem &&
                  DropKinds::AtSlot(Simulator::Index(Kind::PowerPoints)) == Drop::PowerPoints &&
                  DropKinds::AtSlot(Simulator::Index(Kind::NewSkirmer)) == Drop::NewSkirmer,
              "the report kinds in slot order");

// The report slot of a shown kind; -1 for the box itself and unknown names.
int KindOf(Drop shown) {
    const DropKindRow* row = DropKinds::Find(shown);
    return row ? row->slot : -1;
}

// What one opening showed, kind by kind.
struct Tally {
    // A kind that did not appear stays 0, and that 0 is a sample too. Amounts are 64-bit because
    // one opening can add up several int amounts.
    std::array<int, Simulator::kKinds> count{};
    std::array<int64_t, Simulator::kKinds> amount{};
};

// One player's wallet and collection as a simulation changes them, with the scratch lists of one
// opening kept between openings so that opening a box allocates nothing.
class SimPlayer {
public:
    // Both lists reserve room for the whole collection, so filling them later does not allocate.
    // `content` is kept by reference and must outlive the player.
    SimPlayer(const Simulator::Content& content, const SimStart& start)
        : content_(content), coins_(start.coins), gems_(start.gems), skirmers_(start.skirmers) {
        eligible_.reserve(skirmers_.size());
        locked_.reserve(skirmers_.size());
    }

    // The skirmers that may receive power points (owned, below level 9) and those still to win, in
    // catalogue order, as the collection hands them to a box.
    void Targets(std::vector<int>& eligible, std::vector<int>& locked) const {
        // The entries are catalogue positions. A skirmer owned at level 9 is in neither list: it
        // can neither be won nor take points. Either list may end up empty.
        eligible.clear();
        locked.clear();
        for (size_t i = 0; i < skirmers_.size(); ++i) {
            const SimSkirmer& s = skirmers_[i];
            if (s.unlocked && s.level <= 8) eligible.push_back(static_cast<int>(i));
            if (!s.unlocked) locked.push_back(static_cast<int>(i));
        }
    }

    // One opening: the roll, then each entry's reveal in list order, credited when `credit` is set.
    // `onReveal(reveal)` hears every entry shown.
    template <class OnReveal>
    void Open(vx::Random& rng, bool credit, OnReveal&& onReveal) {
        const BoxScriptableObjects& def = *content_.box;
        // Filled once per opening, before the roll. Credit does not touch these lists, so a
        // skirmer won by one entry is added to eligible_ only at the next opening.
        Targets(eligible_, locked_);
        auto reveal = [&](Drop entry) {
            // The roll and all reveals draw from the same generator, so the order of these calls
            // is part of what a seed means; moving one can change the figures of every seed.
            const BoxReveal::Reveal r = BoxReveal::Next(entry, def, eligible_, locked_, rng);
            if (credit) Credit(r);
            onReveal(r);
        };
        if (def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox) {
            // The pick is rolled before the box itself is revealed, and both entries are shown:
            // the box first, then what came out of it.
            const Drop pick = BoxRoll::Vexa(rng);
            reveal(Drop::Box);
            reveal(pick);
            return;
        }
        // The roll gets the sizes of both lists, so what a paid box gives can depend on how much
        // of the collection is owned.
        const BoxRoll::Counts counts =
            BoxRoll::Paid(def, static_cast<int>(eligible_.size()), static_cast<int>(locked_.size()), rng);
        BoxRoll::ForEachPaidDrop(counts, reveal);
    }

    // Buys one opening at the box's price; false when the wallet is short.
    bool Buy() {
        const BoxScriptableObjects& def = *content_.box;
        // A reference, so the payment below changes the wallet itself. Any price type but Gem is
        // paid in coins.
        int& purse = def.PriceType == BoxScriptableObjects::PriceTypes::Gem ? gems_ : coins_;
        // A purse equal to the price still buys: 100 coins at a price of 30 pay for three openings
        // and leave 10. A price of 0 is always met, so such a budget run ends only at its opening
        // limit.
        if (purse < def.BoxPrice) return false;
        purse = SubAmount(purse, def.BoxPrice);
        return true;
    }

    // Levels up while any upgrade can be paid, the highest level first; returns the level-ups made.
    int UpgradeWhilePossible() {
        int made = 0;
        const std::vector<UpgradeCost>& table = *content_.upgradeCosts;
        // Each pass makes one level-up and then looks at everyone again, because the coins just
        // spent may put another upgrade out of reach and the same skirmer may be ready for its
        // next level.
        for (;;) {
            int best = -1;
            for (size_t i = 0; i < skirmers_.size(); ++i) {
                const SimSkirmer& s = skirmers_[i];
                if (!s.unlocked) continue;
                if (UpgradeRule::Check(s.level, s.points, coins_, table) != UpgradeRule::Verdict::Upgraded)
                    continue;
                // The strict comparison keeps the first in catalogue order on a tie: with levels
                // 3, 5 and 5 all payable, the second skirmer is chosen.
                if (best < 0 || s.level > skirmers_[static_cast<size_t>(best)].level)
                    best = static_cast<int>(i);
            }
            if (best < 0) return made;
            SimSkirmer& s = skirmers_[static_cast<size_t>(best)];
            // Apply works on a copy of the three fields, so they have to be written back below or
            // the level-up would be lost.
            UpgradeRule::Progress p{.level = s.level, .points = s.points, .needPoints = s.needPoints};
            UpgradeRule::Apply(p, coins_, table);
            s.level = p.level;
            s.points = p.points;
            s.needPoints = p.needPoints;
            ++made;
        }
    }

    // The goal types leave the loop differently: All fails at the first locked skirmer, the other
    // two succeed at the first match. Falling out of the loop therefore means success for All and
    // failure for the rest. With an empty catalogue All counts as reached.
    bool Reached(const Simulator::Goal& goal) const {
        for (size_t i = 0; i < skirmers_.size(); ++i) {
            const SimSkirmer& s = skirmers_[i];
            switch (goal.type) {
                case Simulator::Goal::Type::All:
                    if (!s.unlocked) return false;
                    break;
                case Simulator::Goal::Type::Rarity:
                    // The collection and the catalogue share their positions; the Simulator
                    // constructor makes their lengths equal.
                    if (s.unlocked && (*content_.skirmers)[i].Rarity == goal.rarity) return true;
                    break;
                case Simulator::Goal::Type::Level:
                    if (s.unlocked && s.level >= goal.level) return true;
                    break;
            }
        }
        return goal.type == Simulator::Goal::Type::All;
    }

    // Adds one sample per run, taken from the player's final state. ownedAtLevel holds sums over
    // the runs, so a mean needs dividing by the number of runs done. The highest level is 0 when
    // nobody is owned.
    void Record(Simulator::RunsResult& out, int upgrades) const {
        int owned = 0, highest = 0;
        for (const SimSkirmer& s : skirmers_) {
            if (!s.unlocked) continue;
            ++owned;
            highest = std::max(highest, s.level);
            // Levels serve directly as array positions; a level outside 1 to 9 is left out of this
            // table but still counts as owned.
            if (s.level >= 1 && s.level <= 9) ++out.ownedAtLevel[static_cast<size_t>(s.level)];
        }
        out.collection.Add(owned);
        out.highestLevel.Add(highest);
        out.upgrades.Add(upgrades);
        out.coinsLeft.Add(coins_);
        out.gemsLeft.Add(gems_);
    }

private:
    // Changes the wallet or the collection by one reveal. A negative skirmer index means nobody
    // receives the entry, and it is then dropped. Points are only added here; turning them into
    // levels is left to UpgradeWhilePossible.
    void Credit(const BoxReveal::Reveal& r) {
        switch (r.shown) {
            case Drop::Coin:
                coins_ = AddAmount(coins_, r.amount);
                break;
            case Drop::Gem:
                gems_ = AddAmount(gems_, r.amount);
                break;
            case Drop::PowerPoints:
                if (r.skirmer >= 0) {
                    SimSkirmer& s = skirmers_[static_cast<size_t>(r.skirmer)];
                    s.points = AddAmount(s.points, r.amount);
                }
                break;
            case Drop::NewSkirmer:
                // Only the flag changes: the new skirmer keeps the level and points its entry
                // already had.
                if (r.skirmer >= 0) skirmers_[static_cast<size_t>(r.skirmer)].unlocked = true;
                break;
            case Drop::Box:
            case Drop::Unknown:
                break;
        }
    }

    const Simulator::Content& content_;
    int coins_, gems_;
    std::vector<SimSkirmer> skirmers_;
    std::vector<int> eligible_, locked_;
};

// `asked` and `exact` are left alone because the caller sets them once on the total. The
// per-skirmer lists are walked by the length of `into`, so every part must have been sized to the
// catalogue first, as each worker does when it begins.
void Merge(Simulator::OpeningsResult& into, const Simulator::OpeningsResult& part) {
    into.done += part.done;
    for (int k = 0; k < Simulator::kKinds; ++k) {
        into.count[static_cast<size_t>(k)].Merge(part.count[static_cast<size_t>(k)]);
        into.amount[static_cast<size_t>(k)].Merge(part.amount[static_cast<size_t>(k)]);
    }
    for (size_t i = 0; i < into.pointsBySkirmer.size(); ++i)
        into.pointsBySkirmer[i] += part.pointsBySkirmer[i];
    for (size_t i = 0; i < into.wonBySkirmer.size(); ++i) into.wonBySkirmer[i] += part.wonBySkirmer[i];
}

// As above, `asked` belongs to the total and is not added up.
void Merge(Simulator::RunsResult& into, const Simulator::RunsResult& part) {
    into.done += part.done;
    into.openings.Merge(part.openings);
    into.collection.Merge(part.collection);
    into.highestLevel.Merge(part.highestLevel);
    into.upgrades.Merge(part.upgrades);
    into.coinsLeft.Merge(part.coinsLeft);
    into.gemsLeft.Merge(part.gemsLeft);
    for (size_t l = 0; l < into.ownedAtLevel.size(); ++l) into.ownedAtLevel[l] += part.ownedAtLevel[l];
    into.unreached += part.unreached;
}

// Runs `work(worker)` on `jobs` threads (the calling thread is one of them).
template <class Work>
void OnThreads(int jobs, Work&& work) {
    // The calling thread takes worker 0, so one job starts no thread at all. `work` is shared by
    // reference and called from all threads at once, so each call may write only what belongs to
    // its own worker number.
    const int n = std::max(1, jobs);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(n - 1));
    for (int w = 1; w < n; ++w) threads.emplace_back([&work, w] { work(w); });
    work(0);
    for (std::thread& t : threads) t.join();
}

// The outcome of one run of Budget or Until.
enum class RunEnd { Finished, Limit, Stopped };

}  // namespace

const char* Simulator::KindName(Kind k) {
    return DropKinds::Name(DropKinds::AtSlot(Index(k)));
}

// The SplitMix64 mixing steps, which turn neighbouring numbers into unrelated seeds; the products
// wrap modulo 2^64 as unsigned arithmetic does. The + 1 matters: with seed 0 and chunk 0 the start
// value would otherwise be 0, and each step keeps 0 at 0. Any change here changes the figures of
// every seed.
uint64_t Simulator::ChunkSeed(uint64_t seed, uint64_t chunk) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (chunk + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The code below uses one index for both the collection and the catalogue, so the two must have
// the same length.
Simulator::Simulator(Content content, SimStart start) : content_(content), start_(std::move(start)) {
    // The catalogue decides how many skirmers there are: a record of another length is cut or filled
    // with first-run entries, as the game's loader does.
    start_.skirmers.resize(content_.skirmers->size());
}

Simulator::OpeningsResult Simulator::Openings(uint64_t openings, uint64_t seed, int jobs,
                                              Control& control) const {
    const size_t catalogueSize = content_.skirmers->size();
    OpeningsResult total;
    total.asked = openings;
    total.pointsBySkirmer.assign(catalogueSize, 0);
    total.wonBySkirmer.assign(catalogueSize, 0);
    {
        // Used just to count the receivers and the locked skirmers of the starting state. As every
        // opening begins there, one exact expectation holds for all of them.
        SimPlayer probe(content_, start_);
        std::vector<int> eligible, locked;
        probe.Targets(eligible, locked);
        total.exact = BoxOdds::Compute(*content_.box, static_cast<int>(eligible.size()),
                                       static_cast<int>(locked.size()));
    }
    // Rounds up so that a remainder gets a chunk too. If kChunk were 1000, 2500 openings would
    // make 3 chunks, and the std::min below would cut the last one to 500.
    const uint64_t chunks = (openings + kChunk - 1) / kChunk;
    std::atomic<uint64_t> next{0};
    const int n = std::max(1, jobs);
    // One result per worker, so counting needs no lock; they are added up only after OnThreads has
    // joined the threads.
    std::vector<OpeningsResult> parts(static_cast<size_t>(n));
    OnThreads(n, [&](int worker) {
        OpeningsResult& part = parts[static_cast<size_t>(worker)];
        part.pointsBySkirmer.assign(catalogueSize, 0);
        part.wonBySkirmer.assign(catalogueSize, 0);
        // Every opening starts from the same state, so nothing is credited.
        SimPlayer player(content_, start_);
        Tally tally;
        auto onReveal = [&](const BoxReveal::Reveal& r) {
            // The box's own entry has no slot and is skipped. A slot of 0 or more also means that
            // Find knows the kind, so its row can be used directly on the next line.
            const int k = KindOf(r.shown);
            if (k < 0) return;
            const DropKindRow& row = *DropKinds::Find(r.shown);
            tally.count[static_cast<size_t>(k)] += 1;
            // A kind without an amount (a new skirmer) counts 1.
            tally.amount[static_cast<size_t>(k)] += row.range ? r.amount : 1;
            if (r.skirmer < 0) return;
            if (row.target == DropKindRow::Target::Locked)
                part.wonBySkirmer[static_cast<size_t>(r.skirmer)] += 1;
            if (row.target == DropKindRow::Target::Receiver)
                part.pointsBySkirmer[static_cast<size_t>(r.skirmer)] += r.amount;
        };
        // next++ hands each chunk number to exactly one worker. The generator belongs to the chunk
        // and not to the worker, so the same openings are played for any number of jobs.
        for (uint64_t chunk = next++; chunk < chunks; chunk = next++) {
            vx::Random rng(ChunkSeed(seed, chunk));
            const uint64_t first = chunk * kChunk;
            const uint64_t last = std::min(openings, first + kChunk);
            uint64_t sinceCheck = 0;
            for (uint64_t i = first; i < last; ++i) {
                // Cleared for each opening, since a sample is what one opening showed altogether.
                tally = Tally{};
                player.Open(rng, false, onReveal);
                // Every kind gets a sample from every opening, zeros included. Without the zeros
                // the mean would be per appearance and not per opening, and could not be compared
                // with `exact`.
                for (size_t k = 0; k < static_cast<size_t>(kKinds); ++k) {
                    part.count[k].Add(tally.count[k]);
                    part.amount[k].Add(tally.amount[k]);
                }
                ++part.done;
                // Progress and the stop flag are touched only every 1024 openings, to keep the
                // threads off the shared counter. A chunk of 2500 would report 1024, 1024 and then
                // the remaining 452 after the loop. Stopping inside a chunk loses nothing, because
                // each opening is already in `part`.
                if (++sinceCheck == kCheckEvery) {
                    control.done += sinceCheck;
                    sinceCheck = 0;
                    if (control.stop.load(std::memory_order_relaxed)) return;
                }
            }
            control.done += sinceCheck;
            if (control.stop.load(std::memory_order_relaxed)) return;
        }
    });
    for (const OpeningsResult& part : parts) Merge(total, part);
    return total;
}

namespace {

// One run of Budget (buying) or Until (a goal); returns how it ended and adds its outcome to `out`.
RunEnd OneRun(const Simulator::Content& content, const SimStart& start, bool buying,
              const Simulator::Goal* goal, bool upgrade, uint64_t maxOpenings, uint64_t runSeed,
              Simulator::Control& control, Simulator::RunsResult& out) {
    SimPlayer player(content, start);
    vx::Random rng(runSeed);
    uint64_t openings = 0;
    int upgrades = 0;
    auto noReveal = [](const BoxReveal::Reveal&) {};
    RunEnd end = RunEnd::Finished;
    for (;;) {
        // Tested before the limit, so a goal met by the last allowed opening still counts as
        // reached: with a limit of 5, success on the fifth gives 5 openings. A goal the starting
        // state already meets gives 0.
        if (goal && player.Reached(*goal)) break;
        if (openings >= maxOpenings) {
            end = RunEnd::Limit;
            break;
        }
        // Comes after the limit test, so nothing is paid for an opening that is not made. Until
        // passes buying as false, so its openings are free.
        if (buying && !player.Buy()) break;
        player.Open(rng, true, noReveal);
        ++openings;
        // Level-ups are tried after an opening, so one already payable in the starting state waits
        // for the first box.
        if (upgrade) upgrades += player.UpgradeWhilePossible();
        // A run cut short is not recorded, because its unfinished state would distort the
        // distributions. The flag is looked at only every 1024 openings, so shorter runs finish
        // normally.
        if (openings % kCheckEvery == 0 && control.stop.load(std::memory_order_relaxed))
            return RunEnd::Stopped;
    }
    ++out.done;
    if (end == RunEnd::Limit) ++out.unreached;
    // A goal run that gave up has no "openings needed"; a budget cut at the limit still bought them.
    if (!(goal && end == RunEnd::Limit)) out.openings.Add(static_cast<int64_t>(openings));
    // Runs that hit the limit are recorded here too, so for a goal the collection figures can
    // cover more runs than the openings figures.
    player.Record(out, upgrades);
    return end;
}

Simulator::RunsResult Runs(const Simulator::Content& content, const SimStart& start, bool buying,
                           const Simulator::Goal* goal, bool upgrade, int runs, uint64_t maxOpenings,
                           uint64_t seed, int jobs, Simulator::Control& control) {
    Simulator::RunsResult total;
    total.asked = std::max(0, runs);
    std::atomic<int> next{0};
    const int n = std::max(1, jobs);
    std::vector<Simulator::RunsResult> parts(static_cast<size_t>(n));
    OnThreads(n, [&](int worker) {
        Simulator::RunsResult& part = parts[static_cast<size_t>(worker)];
        // Each worker can step past the end once, which the comparison with `asked` catches. The
        // flag is tested before a run begins, so a stop starts no new run.
        for (int run = next++; run < total.asked; run = next++) {
            if (control.stop.load(std::memory_order_relaxed)) return;
            // Seeded by the run's number, so a given run plays out the same whichever worker takes
            // it.
            const RunEnd end = OneRun(content, start, buying, goal, upgrade, maxOpenings,
                                      Simulator::ChunkSeed(seed, static_cast<uint64_t>(run)), control, part);
            if (end == RunEnd::Stopped) return;
            control.done += 1;
        }
    });
    for (const Simulator::RunsResult& part : parts) Merge(total, part);
    return total;
}

}  // namespace

// The budget replaces only the currency the box is sold in: a gem box with a budget of 500 starts
// with 500 gems and the starting state's own coins. Drops are credited, so coins won can buy more
// of a coin box, and with `upgrade` set the level-ups compete for those same coins.
Simulator::RunsResult Simulator::Budget(int budget, bool upgrade, int runs, uint64_t maxOpenings,
                                        uint64_t seed, int jobs, Control& control) const {
    SimStart start = start_;
    if (content_.box->PriceType == BoxScriptableObjects::PriceTypes::Gem)
        start.gems = budget;
    else
        start.coins = budget;
    return Runs(content_, start, true, nullptr, upgrade, runs, maxOpenings, seed, jobs, control);
}

Simulator::RunsResult Simulator::Until(const Goal& goal, bool upgrade, int runs, uint64_t maxOpenings,
                                       uint64_t seed, int jobs, Control& control) const {
    // A level is reached only by levelling up.
    const bool levelUps = upgrade || goal.type == Goal::Type::Level;
    return Runs(content_, start_, false, &goal, levelUps, runs, maxOpenings, seed, jobs, control);
}

// Returns the reason why a goal is out of reach, or an empty string when nothing rules it out. An
// empty answer does not promise success within the opening limit. A goal the starting state
// already meets passes at once, whatever the box gives.
std::string Simulator::Unreachable(const Goal& goal) const {
    const BoxScriptableObjects& def = *content_.box;
    const bool vexa = def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox;
    SimPlayer player(content_, start_);
    if (player.Reached(goal)) return {};
    // An advert box is exempt from the NewSkirmer settings because BoxRoll::Vexa takes no box
    // definition. A paid box needs both a maximum above 0 and an attempt chance above 0.
    const bool givesSkirmers =
        vexa || (def.NewSkirmerMax_num > 0 && BoxOdds::AttemptChance(def.NewSkirmerChance) > 0);
    const std::string box = "the box \"" + def.name + "\"";
    switch (goal.type) {
        case Goal::Type::All:
            if (!givesSkirmers)
                return box + " never gives a new skirmer (NewSkirmerMax_num " +
                       std::to_string(def.NewSkirmerMax_num) + ", NewSkirmerChance " +
                       std::to_string(def.NewSkirmerChance) +
                       "), so the collection can never be completed with it";
            return {};
        case Goal::Type::Rarity: {
            bool exists = false;
            for (const SkirmersScriptableObjects& s : *content_.skirmers)
                exists = exists || s.Rarity == goal.rarity;
            const std::string rarity = SkirmersScriptableObjects::RarityName(goal.rarity);
            // Tested before the box, so a rarity missing from the catalogue is named as the cause
            // even when the box gives no skirmers either.
            if (!exists) return "no skirmer of the catalogue is " + rarity;
            if (!givesSkirmers)
                return box + " never gives a new skirmer, so no " + rarity + " skirmer can be won";
            return {};
        }
        case Goal::Type::Level: {
            if (goal.level < 1 || goal.level > 9) return "levels run from 1 to 9";
            // The first condition applies to both sorts of box, as the reveal is given the
            // definition in either case; the maximum and the attempt chance concern only the paid
            // roll.
            const bool givesPoints =
                def.PowerPointChance_values[1] > 0 &&
                (vexa || (def.PowerPointMax_num > 0 && BoxOdds::AttemptChance(def.PowerPointChance) > 0));
            if (!givesPoints) return box + " never gives power points, so nobody can level up with it";
            bool anyOwned = false;
            for (const SimSkirmer& s : start_.skirmers) anyOwned = anyOwned || s.unlocked;
            // Owning nobody is no obstacle by itself: a box that gives skirmers can first supply
            // one and then its power points.
            if (!anyOwned && !givesSkirmers)
                return "no skirmer is owned and " + box + " never gives one, so nobody can level up";
            return {};
        }
    }
    return {};
}
