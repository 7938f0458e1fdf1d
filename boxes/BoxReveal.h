#pragma once
// The draws of one revealed entry, as plain functions: what the opening shows for an entry, the amount,
// and the receiving or unlocked skirmer, with the same draws in the same order as the box-opening view
// (BoxOpen), which a test keeps in step. Tools simulate openings with it; the view itself reaches the
// collection through the inventory manager.
//
// Per entry of the drop list:
//   "Coin", "Gem": one amount from the definition's range.
//   "PowerPoints": the amount first, then a uniform position among the skirmers that may still receive
//       power points in this opening; that skirmer leaves the list (no skirmer gets two in one opening).
//   "NewSkirmer": a uniform position among the locked skirmers; that skirmer leaves the list.
//   "PowerPoints" with no skirmer left, or "NewSkirmer" with none locked (possible only after a VexaBox
//       pick): a coin drop drawn from the box's coin range instead, so nothing the player earned is lost.
//   "Box" and unknown names: nothing is drawn.
#include <vector>

#include "boxes/BoxRoll.h"
#include "boxes/BoxScriptableObjects.h"

class BoxReveal {
public:
    struct Reveal {
        BoxRoll::Drop shown = BoxRoll::Drop::Unknown;  // the kind shown and credited
        int amount = 0;                                // coins, gems or power points; 0 otherwise
        int skirmer = -1;                              // catalogue index of the receiver or the new skirmer
        bool operator==(const Reveal&) const = default;
    };

    // The kind shown for an entry, given whether a receiver or a locked skirmer is left.
    static BoxRoll::Drop Shown(BoxRoll::Drop entry, bool anyEligible, bool anyLocked) {
        if (entry == BoxRoll::Drop::PowerPoints && !anyEligible) return BoxRoll::Drop::Coin;
        if (entry == BoxRoll::Drop::NewSkirmer && !anyLocked) return BoxRoll::Drop::Coin;
        return entry;
    }

    // One entry's draws; `eligible` and `locked` hold catalogue indices and lose the chosen skirmer.
    template <class Rng>
    static Reveal Next(BoxRoll::Drop entry, const BoxScriptableObjects& def, std::vector<int>& eligible,
                       std::vector<int>& locked, Rng& rng) {
        Reveal r;
        r.shown = Shown(entry, !eligible.empty(), !locked.empty());
        switch (r.shown) {
            case BoxRoll::Drop::Coin:
                r.amount = BoxRoll::DrawAmount(def.CoinChance_values, rng);
                break;
            case BoxRoll::Drop::Gem:
                r.amount = BoxRoll::DrawAmount(def.GemChance_values, rng);
                break;
            case BoxRoll::Drop::PowerPoints: {
                r.amount = BoxRoll::DrawAmount(def.PowerPointChance_values, rng);
                const size_t at = Position(eligible.size(), rng);
                r.skirmer = eligible[at];
                eligible.erase(eligible.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
            case BoxRoll::Drop::NewSkirmer: {
                const size_t at = Position(locked.size(), rng);
                r.skirmer = locked[at];
                locked.erase(locked.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
            case BoxRoll::Drop::Box:
            case BoxRoll::Drop::Unknown:
                break;
        }
        return r;
    }

    // A uniform position in a list of `count` >= 1 entries (always inside it).
    template <class Rng>
    static size_t Position(size_t count, Rng& rng) {
        const int n = count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        const int p = rng.Range(0, n);
        return p >= 0 && p < n ? static_cast<size_t>(p) : 0;
    }
};
