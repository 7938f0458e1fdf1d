#pragma once
// The draws of one revealed entry, as plain functions: what the opening shows for an entry, the amount,
// and the receiving or unlocked skirmer, with the same draws in the same order as the box-opening view
// (BoxOpen), which reveals with it too. Tools simulate openings with it.
//
// Per entry of the drop list:
//   "Coin", "Gem": one amount from the definition's range.
//   "PowerPoints": the amount first, then a uniform position among the skirmers that may still receive
//       power points in this opening; that skirmer leaves the list (no skirmer gets two in one opening).
//   "NewSkirmer": a uniform position among the locked skirmers; that skirmer leaves the list.
//   "PowerPoints" with no skirmer left, or "NewSkirmer" with none locked (possible only after a VexaBox
//       pick): a coin drop drawn from the box's coin range instead, so nothing the player earned is lost.
//   "Box" and unknown names: nothing is drawn.
#include <climits>
#include <cstddef>
#include <vector>

#include "boxes/BoxRoll.h"
#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropKinds.h"

class BoxReveal {
public:
    using Reveal = DropReveal;

    // The kind shown for an entry, given whether a receiver or a locked skirmer is left: a kind whose
    // target is gone shows the fallback (coins).
    static BoxRoll::Drop Shown(BoxRoll::Drop entry, bool anyEligible, bool anyLocked) {
        const DropKindRow* row = DropKinds::Find(entry);
        if (!row) return entry;
        switch (row->target) {
            case DropKindRow::Target::Receiver:
                return anyEligible ? entry : DropKinds::kFallback;
            case DropKindRow::Target::Locked:
                return anyLocked ? entry : DropKinds::kFallback;
            case DropKindRow::Target::None:
                break;
        }
        return entry;
    }

    // One entry's draws: the amount from the shown kind's range, then its target, a uniform position in
    // `eligible` or `locked` (catalogue indices), which loses the chosen skirmer.
    template <class Rng>
    static Reveal Next(BoxRoll::Drop entry, const BoxScriptableObjects& def, std::vector<int>& eligible,
                       std::vector<int>& locked, Rng& rng) {
        Reveal r;
        r.shown = Shown(entry, !eligible.empty(), !locked.empty());
        const DropKindRow* row = DropKinds::Find(r.shown);
        if (!row || !row->tile) return r;  // the box itself and unknown names draw nothing
        if (row->range) r.amount = BoxRoll::DrawAmount(def.*row->range, rng);
        std::vector<int>* targets = nullptr;
        switch (row->target) {
            case DropKindRow::Target::Receiver:
                targets = &eligible;
                break;
            case DropKindRow::Target::Locked:
                targets = &locked;
                break;
            case DropKindRow::Target::None:
                break;
        }
        if (targets && !targets->empty()) {
            const size_t at = Position(targets->size(), rng);
            r.skirmer = (*targets)[at];
            targets->erase(targets->begin() + static_cast<std::ptrdiff_t>(at));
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
