#pragma once
// Box openings simulated with the game's own roll, reveal and upgrade code (BoxRoll, BoxReveal,
// UpgradeRule), as plain code with no scene, so that a designer can ask what a box does to a player's
// progress and get the answer for millions of openings in seconds.
//
// Three questions, each from a starting state (the first-run state, or a stored record):
//   Openings  N independent openings, each from the starting state: how many drops of each kind and
//             how much, which skirmers got power points or were won; next to the exact expectations
//             of the box's odds (BoxOdds, the odds card's numbers).
//   Budget    one player keeps buying the box with a budget of its currency until it runs out (coins
//             won from a coin box buy more boxes), optionally levelling up whenever it can; over R runs.
//   Until     openings needed until a goal is reached (the whole collection, a first skirmer of a
//             rarity, a skirmer at a level), over R runs. Openings are not paid for here: the answer is
//             their number; the wallet pays only for level-ups.
//
// Level-ups, when asked for (and always for a level goal), happen after each opening while one can be
// paid: the highest-level skirmer that can be upgraded goes first (catalogue order among equals), so a
// player's coins go to reaching high levels rather than being spread thin.
//
// Same seed, same figures, whatever the number of threads: the work is cut into fixed pieces (kChunk
// openings, or one run), each with its own random sequence seeded from the seed and the piece's
// number, and every figure is an integer count, so pieces merge the same in any order. A stop request
// (Ctrl-C) ends the work early: the result then covers the pieces finished and says how far it got.
//
//   Simulator sim({.box = &def, .skirmers = &catalogue.skirmers, .upgradeCosts = &catalogue.upgradeCosts},
//                 start);
//   Simulator::Control control;
//   Simulator::OpeningsResult r = sim.Openings(1'000'000, /*seed*/ 7, /*jobs*/ 4, control);
//   r.count[Simulator::Index(Simulator::Kind::Coin)].Mean();   // next to r.exact.coin.expected
//
// In this header: SimSkirmer, SimStart, Simulator.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/designer/SimHistogram.h"
#include "boxes/BoxOdds.h"
#include "boxes/BoxScriptableObjects.h"
#include "characters/SkirmersScriptableObjects.h"
#include "characters/UpgradeCost.h"

// One skirmer's progress when a simulation starts.
struct SimSkirmer {
    int level = 1;
    int points = 0;
    int needPoints = 20;
    bool unlocked = false;
    bool operator==(const SimSkirmer&) const = default;
};

// The player when a simulation starts: the wallet and every catalogue entry's progress.
struct SimStart {
    int coins = 0;
    int gems = 0;
    std::vector<SimSkirmer> skirmers;
    bool operator==(const SimStart&) const = default;
};

class Simulator {
public:
    // The content a simulation reads; it must outlive the simulator.
    struct Content {
        const BoxScriptableObjects* box = nullptr;
        const std::vector<SkirmersScriptableObjects>* skirmers = nullptr;
        const std::vector<UpgradeCost>* upgradeCosts = nullptr;
    };

    // Shared with the worker threads: set `stop` (from a signal handler too) to end early; `done`
    // counts openings (Openings) or runs (Budget, Until) finished, for a progress line.
    struct Control {
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> done{0};
    };

    // The kinds of drop, in the order reports list them.
    enum class Kind { Coin, Gem, PowerPoints, NewSkirmer };
    static constexpr int kKinds = 4;
    static constexpr int Index(Kind k) { return static_cast<int>(k); }
    // "Coin", "Gem", "PowerPoints", "NewSkirmer".
    static const char* KindName(Kind k);

    static constexpr uint64_t kChunk = 1u << 15;  // openings in one piece of an Openings run

    struct OpeningsResult {
        uint64_t asked = 0;  // openings asked for
        uint64_t done = 0;   // openings made (fewer when stopped early)
        // Per kind: entries shown in one opening, and their total amount (a new skirmer counts 1).
        // A VexaBox's pick with nobody to receive it shows coins, and counts as coins.
        std::array<SimHistogram, kKinds> count, amount;
        std::vector<int64_t> pointsBySkirmer;  // power points each catalogue entry received, in all
        std::vector<uint64_t> wonBySkirmer;    // how often each catalogue entry was won
        BoxOdds exact;                         // the expectations for one opening from the start
        bool operator==(const OpeningsResult& o) const {
            return asked == o.asked && done == o.done && count == o.count && amount == o.amount &&
                   pointsBySkirmer == o.pointsBySkirmer && wonBySkirmer == o.wonBySkirmer;
        }
    };

    struct Goal {
        enum class Type { All, Rarity, Level };
        Type type = Type::All;
        SkirmersScriptableObjects::rarity rarity = SkirmersScriptableObjects::rarity::Common;
        int level = 9;
    };

    struct RunsResult {
        int asked = 0;  // runs asked for
        int done = 0;   // runs finished (fewer when stopped early)
        // Budget: openings bought. Until: openings needed, over the runs that reached the goal.
        SimHistogram openings;
        SimHistogram collection;    // skirmers owned at the end
        SimHistogram highestLevel;  // of the owned skirmers, at the end
        SimHistogram upgrades;      // level-ups made
        SimHistogram coinsLeft, gemsLeft;
        std::array<uint64_t, 10> ownedAtLevel{};  // owned skirmers at each level 1..9, summed over runs
        uint64_t unreached = 0;  // Until: runs that gave up at the opening limit; Budget: runs cut there
        bool operator==(const RunsResult&) const = default;
    };

    Simulator(Content content, SimStart start);

    OpeningsResult Openings(uint64_t openings, uint64_t seed, int jobs, Control& control) const;
    // `budget` replaces the starting amount of the box's currency; the box must be priced in coins or
    // gems. A run that is still buying after `maxOpenings` stops there (counted in `unreached`).
    RunsResult Budget(int budget, bool upgrade, int runs, uint64_t maxOpenings, uint64_t seed, int jobs,
                      Control& control) const;
    // A run that has not reached the goal after `maxOpenings` gives up (counted in `unreached`).
    RunsResult Until(const Goal& goal, bool upgrade, int runs, uint64_t maxOpenings, uint64_t seed, int jobs,
                     Control& control) const;

    // Why the goal can never be reached from the start with this box (in words), or empty. A goal
    // reached at the start needs no opening and is not a problem.
    std::string Unreachable(const Goal& goal) const;

    // The seed of piece `chunk` of a run seeded with `seed` (SplitMix64 of the two).
    static uint64_t ChunkSeed(uint64_t seed, uint64_t chunk);

    const SimStart& start() const { return start_; }

private:
    Content content_;
    SimStart start_;
};
