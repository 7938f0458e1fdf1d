/*
 * Computes the odds of one opening in closed form from a box definition and two counts of the
 * player's collection. Compute chooses between two models: a paid box passes each kind through
 * Attempts, as a series of independent tries of which some may be capped, while a VexaBox passes
 * each kind through Pick, as one share of a single draw. No random number is drawn and no state is
 * kept.
 */
#include "boxes/BoxOdds.h"

#include <algorithm>
#include <cmath>

namespace {

double Mean(const std::array<int, 2>& range) {
    return (static_cast<double>(range[0]) + static_cast<double>(range[1])) / 2.0;
}

// Chance 50, two tries and a range of 60 to 180 give 51/101 = 0.505 a try, 1.01 expected entries,
// 1 - 0.495^2 = 0.755 for at least one, and 1.01 * 120 = 121.2 coins.
BoxOdds::Kind Attempts(int chance, int maxCount, int cap, const std::array<int, 2>& range) {
    BoxOdds::Kind k;
    k.perAttempt = BoxOdds::AttemptChance(chance);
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

double BoxOdds::AttemptChance(int c) {
    if (c < 0) return 0.0;
    if (c >= 100) return 1.0;
    return (c + 1) / 101.0;
}

BoxOdds BoxOdds::Compute(const BoxScriptableObjects& def, int eligible, int locked) {
    BoxOdds odds;
    odds.eligible = std::max(0, eligible);
    odds.locked = std::max(0, locked);
    if (def.PriceType == BoxScriptableObjects::PriceTypes::VexaBox) {
        odds.vexaBox = true;
        const double quarter = 0.25;
        // Coins take over the quarter of each kind nobody can receive, so the four shares add up
        // to 1: with eligible 0 and locked 3 they are 0.5, 0.25, 0 and 0.25.
        const double coinChance =
            quarter + (odds.eligible == 0 ? quarter : 0.0) + (odds.locked == 0 ? quarter : 0.0);
        odds.coin = Pick(coinChance, def.CoinChance_values);
        odds.gem = Pick(quarter, def.GemChance_values);
        odds.powerPoints = Pick(odds.eligible > 0 ? quarter : 0.0, def.PowerPointChance_values);
        odds.newSkirmer = Pick(odds.locked > 0 ? quarter : 0.0, {0, 0});
        return odds;
    }
    odds.coin = Attempts(def.coinChance, def.CoinMax_num, def.CoinMax_num, def.CoinChance_values);
    odds.powerPoints =
        Attempts(def.PowerPointChance, def.PowerPointMax_num, odds.eligible, def.PowerPointChance_values);
    odds.newSkirmer = Attempts(def.NewSkirmerChance, def.NewSkirmerMax_num, odds.locked, {0, 0});
    odds.gem = Attempts(def.GemChance, def.GemMax_num, def.GemMax_num, def.GemChance_values);
    return odds;
}
