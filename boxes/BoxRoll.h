#pragma once
// The drop roll of one opening, as plain functions with no scene behind them, so that the game's box
// buttons, its tests and its tools all roll with the same code. The roll decides which kinds of drop an
// opening holds and how many; amounts and receivers are drawn later, one entry at a time (BoxReveal.h).
//
// The drop list of a paid roll is "Box", then every "Coin", "PowerPoints", "NewSkirmer", then every
// "Gem"; "Gem" entries count as bonus items, the others (the "Box" included) as items. A VexaBox rolls
// "Box" and one picked kind, both items.
//
// Every function takes its random source as a template parameter: anything with
// `int Range(int minInclusive, int maxExclusive)` (vx::Random in the game; an enumerator in the tests).
//
//   vx::Random rng(7);
//   BoxRoll::Counts c = BoxRoll::Paid(definition, eligibleSkirmers, lockedSkirmers, rng);
//   std::vector<std::string> list = BoxRoll::PaidList(c);  // {"Box", "Coin", ..., "Gem"}
#include <array>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "boxes/BoxScriptableObjects.h"

class BoxRoll {
public:
    // The drop names; Unknown stands for any other text found in a drop list.
    enum class Drop { Box, Coin, PowerPoints, NewSkirmer, Gem, Unknown };
    // "Box", "Coin", "PowerPoints", "NewSkirmer", "Gem"; empty for Unknown.
    static const char* DropName(Drop drop);
    // Exact, case-sensitive; Unknown for anything else.
    static Drop DropFromName(std::string_view name);

    // One attempt: a draw r in 0..100 succeeds when r <= chance, so with probability (chance + 1) / 101;
    // a negative chance never succeeds, 100 and above always.
    template <class Rng>
    static bool Attempt(int chance, Rng& rng) {
        return rng.Range(0, 101) <= chance;
    }
    // The successes of `maxCount` attempts in a row (none when it is below 1).
    template <class Rng>
    static int Attempts(int chance, int maxCount, Rng& rng) {
        int added = 0;
        for (int i = 0; i < maxCount; ++i)
            if (Attempt(chance, rng)) ++added;
        return added;
    }
    // Attempts whose index i must also be below `cap` to add: with cap E, only the first min(maxCount, E)
    // attempts can add, and the later ones still draw. So a kind never gets more entries than there are
    // targets for it (skirmers that may receive power points, skirmers still locked).
    template <class Rng>
    static int CappedAttempts(int chance, int maxCount, int cap, Rng& rng) {
        int added = 0;
        for (int i = 0; i < maxCount; ++i)
            if (Attempt(chance, rng) && i < cap) ++added;
        return added;
    }

    // The number of entries of each kind a roll added (the "Box" entry is always there besides).
    struct Counts {
        int coin = 0, powerPoints = 0, newSkirmer = 0, gem = 0;
        int itemsCount() const { return 1 + coin + powerPoints + newSkirmer; }
        int bonusCount() const { return gem; }
        bool operator==(const Counts&) const = default;
    };

    // The paid roll: the "Box" entry's attempt (it always succeeds, but draws like every attempt), coin
    // attempts, then capped power-point attempts (cap: skirmers that may receive power points), then
    // capped new-skirmer attempts (cap: locked skirmers), then gem attempts: the draws of Box's own roll.
    template <class Rng>
    static Counts Paid(const BoxScriptableObjects& def, int eligible, int locked, Rng& rng) {
        Counts c;
        (void)Attempt(100, rng);
        c.coin = Attempts(def.coinChance, def.CoinMax_num, rng);
        c.powerPoints = CappedAttempts(def.PowerPointChance, def.PowerPointMax_num, eligible, rng);
        c.newSkirmer = CappedAttempts(def.NewSkirmerChance, def.NewSkirmerMax_num, locked, rng);
        c.gem = Attempts(def.GemChance, def.GemMax_num, rng);
        return c;
    }
    // The drop list of a paid roll.
    static std::vector<std::string> PaidList(const Counts& c);
    // Calls f(drop) for each entry of that list, in its order, without building it (the balancing
    // tools open millions of boxes).
    template <class F>
    static void ForEachPaidDrop(const Counts& c, F&& f) {
        f(Drop::Box);
        for (int i = 0; i < c.coin; ++i) f(Drop::Coin);
        for (int i = 0; i < c.powerPoints; ++i) f(Drop::PowerPoints);
        for (int i = 0; i < c.newSkirmer; ++i) f(Drop::NewSkirmer);
        for (int i = 0; i < c.gem; ++i) f(Drop::Gem);
    }

    // The VexaBox's one pick, uniform among Coin, Gem, PowerPoints and NewSkirmer (in that order), whether
    // or not a skirmer can receive it (the reveal falls back to coins then, see BoxReveal.h).
    template <class Rng>
    static Drop VexaPick(Rng& rng) {
        static constexpr Drop kCandidates[4] = {Drop::Coin, Drop::Gem, Drop::PowerPoints, Drop::NewSkirmer};
        const int i = rng.Range(0, 4);
        return kCandidates[i >= 0 && i < 4 ? i : 0];
    }
    // The VexaBox roll with the draws of Box's own: the pick, then the "Box" entry's attempt.
    template <class Rng>
    static Drop Vexa(Rng& rng) {
        const Drop pick = VexaPick(rng);
        (void)Attempt(100, rng);
        return pick;
    }

    // An amount drawn uniformly from [lowest, highest], both inclusive; a range authored the wrong way
    // round is read the right way round. (Only the full int range cannot give its very top value.)
    template <class Rng>
    static int DrawAmount(const std::array<int, 2>& range, Rng& rng) {
        const int lo = range[0] <= range[1] ? range[0] : range[1];
        const int hi = range[0] <= range[1] ? range[1] : range[0];
        if (hi < INT_MAX) return rng.Range(lo, hi + 1);
        if (lo > INT_MIN) return rng.Range(lo - 1, hi) + 1;
        return rng.Range(lo, hi);
    }
};
