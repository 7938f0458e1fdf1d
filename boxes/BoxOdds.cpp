/*
 * Works out a box's odds by formula, without drawing random numbers. Compute takes each kind's
 * settings and target from DropKinds::kRows and fills one Kind per reward, through Attempts for a
 * paid box and through Pick for a VexaBox.
 */
#include "boxes/BoxOdds.h"

#include <algorithm>
#include <cmath>

namespace {

// Converted before adding, so two large bounds cannot overflow an int and halves survive: {20, 61}
// gives 40.5.
double Mean(const std::array<int, 2>& range) {
    return (static_cast<double>(range[0]) + static_cast<double>(range[1])) / 2.0;
}

// Chance 50, maxCount 3, cap 2 and range {20, 60}: perAttempt is 51/101, counted 2, expected about
// 1.01, atLeastOne 1 - (50/101)^2, about 0.755, and expectedAmount about 40.4.
BoxOdds::Kind Attempts(int chance, int maxCount, int cap, const std::array<int, 2>& range) {
    BoxOdds::Kind k;
    k.perAttempt = BoxOdds::AttemptChance(chance);
    // Raised to at least 0 first, because std::clamp below needs an upper bound no smaller than
    // its lower one.
    k.attempts = std::max(0, maxCount);
    k.counted = std::clamp(cap, 0, k.attempts);
    k.expected = k.counted * k.perAttempt;
    k.atLeastOne = k.counted == 0 ? 0.0 : 1.0 - std::pow(1.0 - k.perAttempt, k.counted);
    k.range = {std::min(range[0], range[1]), std::max(range[0], range[1])};
    k.expectedAmount = k.expected * Mean(k.range);
    return k;
}

BoxOdds::Kind Pick(double chance, const std::array<int, 2>& range) {
    BoxOdds::Kind k;
    k.perAttempt = chance;
    k.attempts = 1;
    k.counted = chance > 0 ? 1 : 0;
    k.expected = chance;
    k.atLeastOne = chance;
    k.range = {std::min(range[0], range[1]), std::max(range[0], range[1])};
    k.expectedAmount = chance * Mean(k.range);
    return k;
}

}  // namespace

// Chance 0 still gives 1/101, about 0.0099, and 99 gives 100/101; a kind is ruled out by an
// attempt count of 0, not by chance 0.
double BoxOdds::AttemptChance(int c) {
    if (c < 0) return 0.0;
    if (c >= 100) return 1.0;
    return (c + 1) / 101.0;
}

BoxOdds::Kind* BoxOdds::of(DropKind kind) {
    switch (kind) {
        case DropKind::Coin:
            return &coin;
        case DropKind::Gem:
            return &gem;
        case DropKind::PowerPoints:
            return &powerPoints;
        case DropKind::NewSkirmer:
            return &newSkirmer;
        case DropKind::Box:
        case DropKind::Unknown:
            break;
    }
    return nullptr;
}

const BoxOdds::Kind* BoxOdds::of(DropKind kind) const {
    return const_cast<BoxOdds*>(this)->of(kind);
}

BoxOdds BoxOdds::Compute(const BoxScriptableObjects& def, int eligible, int locked) {
    BoxOdds odds;
    // Negative counts become 0, since a negative result of `targets` means "not capped".
    odds.eligible = std::max(0, eligible);
    odds.locked = std::max(0, locked);
    auto targets = [&odds](const DropKindRow& row) {
        switch (row.target) {
            case DropKindRow::Target::Receiver:
                return odds.eligible;
            case DropKindRow::Target::Locked:
                return odds.locked;
            case DropKindRow::Target::None:
                break;
        }
        return -1;  // not capped
    };
    auto range = [&def](const DropKindRow& row) {
        return row.range ? def.*row.range : std::array<int, 2>{0, 0};
    };
    if (def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox) {
        odds.vexaBox = true;
        // One pick among the rewards; a pick with nobody to take it shows the fallback.
        const double share = 1.0 / DropKinds::kRewards;
        // Summed over all rows before any Kind is filled, because the fallback may belong to a row
        // already passed. With four rewards and nothing locked but someone eligible, the new
        // skirmer's 0.25 moves to the fallback, which then has 0.5.
        std::array<double, DropKinds::kCount> chance{};
        for (const DropKindRow& row : DropKinds::kRows) {
            if (row.slot < 0) continue;
            const DropKind shows = targets(row) == 0 ? DropKinds::kFallback : row.kind;
            chance[static_cast<size_t>(shows)] += share;
        }
        for (const DropKindRow& row : DropKinds::kRows)
            if (Kind* k = odds.of(row.kind)) *k = Pick(chance[static_cast<size_t>(row.kind)], range(row));
        return odds;
    }
    for (const DropKindRow& row : DropKinds::kRows) {
        Kind* k = odds.of(row.kind);
        // Rows without figures, a chance or a count are skipped, and a reward skipped here keeps
        // its zeros.
        if (!k || !row.chance || !row.maxCount) continue;
        const int cap = targets(row);
        *k = Attempts(def.*row.chance, def.*row.maxCount, cap < 0 ? def.*row.maxCount : cap, range(row));
    }
    return odds;
}
