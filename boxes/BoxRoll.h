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
#include "boxes/DropKinds.h"

class BoxRoll {
public:
    // The drop kinds (DropKinds.h); Unknown stands for any other text found in a drop list.
    using Drop = DropKind;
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
    // The attempts of one kind in a paid roll: its definition's chance and count, capped by its targets
    // (`eligible` skirmers may receive power points, `locked` are still to win); the box itself is one
    // attempt that always succeeds.
    template <class Rng>
    static int KindAttempts(const DropKindRow& row, const BoxScriptableObjects& def, int eligible, int locked,
                            Rng& rng) {
        if (!row.chance || !row.maxCount) return Attempts(100, 1, rng);
        const int chance = def.*row.chance;
        const int maxCount = def.*row.maxCount;
        switch (row.target) {
            case DropKindRow::Target::Receiver:
                return CappedAttempts(chance, maxCount, eligible, rng);
            case DropKindRow::Target::Locked:
                return CappedAttempts(chance, maxCount, locked, rng);
            case DropKindRow::Target::None:
                break;
        }
        return Attempts(chance, maxCount, rng);
    }

    // The number of entries of each kind a roll added (the "Box" entry is always there).
    struct Counts {
        int coin = 0, powerPoints = 0, newSkirmer = 0, gem = 0;
        int box = 1;
        // The field of a kind; null for Unknown.
        int* field(Drop drop) {
            switch (drop) {
                case Drop::Box:
                    return &box;
                case Drop::Coin:
                    return &coin;
                case Drop::PowerPoints:
                    return &powerPoints;
                case Drop::NewSkirmer:
                    return &newSkirmer;
                case Drop::Gem:
                    return &gem;
                case Drop::Unknown:
                    break;
            }
            return nullptr;
        }
        int of(Drop drop) const {
            const int* n = const_cast<Counts*>(this)->field(drop);
            return n ? *n : 0;
        }
        int count(DropKindRow::Group group) const {
            int n = 0;
            for (const DropKindRow& row : DropKinds::kRows)
                if (row.group == group) n += of(row.kind);
            return n;
        }
        int itemsCount() const { return count(DropKindRow::Group::Item); }
        int bonusCount() const { return count(DropKindRow::Group::Bonus); }
        bool operator==(const Counts&) const = default;
    };

    // The paid roll: every kind's attempts in the order of the drop kinds (the "Box" entry's attempt,
    // which always succeeds but draws like every attempt, coins, capped power points, capped new
    // skirmers, gems): the draws of Box's own roll.
    template <class Rng>
    static Counts Paid(const BoxScriptableObjects& def, int eligible, int locked, Rng& rng) {
        Counts c;
        for (const DropKindRow& row : DropKinds::kRows) {
            const int added = KindAttempts(row, def, eligible, locked, rng);
            if (int* n = c.field(row.kind)) *n = added;
        }
        return c;
    }
    // The drop list of a paid roll.
    static std::vector<std::string> PaidList(const Counts& c);
    // Calls f(drop) for each entry of that list, in its order, without building it (the balancing
    // tools open millions of boxes).
    template <class F>
    static void ForEachPaidDrop(const Counts& c, F&& f) {
        for (const DropKindRow& row : DropKinds::kRows)
            for (int i = 0, n = c.of(row.kind); i < n; ++i) f(row.kind);
    }

    // The VexaBox's one pick, uniform among the rewards in their slot order (Coin, Gem, PowerPoints,
    // NewSkirmer), whether or not a skirmer can receive it (the reveal falls back to coins then, see
    // BoxReveal.h).
    template <class Rng>
    static Drop VexaPick(Rng& rng) {
        const int i = rng.Range(0, DropKinds::kRewards);
        return DropKinds::AtSlot(i >= 0 && i < DropKinds::kRewards ? i : 0);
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
