#include "characters/UpgradeRule.h"

#include <cstddef>

#include "core/Amounts.h"

namespace {

bool HasRow(const std::vector<UpgradeCost>& table, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < table.size();
}

}  // namespace

UpgradeRule::Verdict UpgradeRule::Check(int level, int points, int coins,
                                        const std::vector<UpgradeCost>& table) {
    if (level < 1 || level > 8 || !HasRow(table, level) || !HasRow(table, level + 1))
        return Verdict::NoSuchLevel;
    const UpgradeCost& row = table[static_cast<std::size_t>(level)];
    if (points < row.needPoints) return Verdict::ShortOfPoints;
    if (coins < row.price) return Verdict::ShortOfCoins;
    return Verdict::Upgraded;
}

UpgradeRule::Verdict UpgradeRule::Apply(Progress& progress, int& coins,
                                        const std::vector<UpgradeCost>& table) {
    const Verdict verdict = Check(progress.level, progress.points, coins, table);
    if (verdict != Verdict::Upgraded) return verdict;
    const UpgradeCost& row = table[static_cast<std::size_t>(progress.level)];
    const UpgradeCost& next = table[static_cast<std::size_t>(progress.level) + 1];
    coins = SubAmount(coins, row.price);
    progress.level += 1;
    // The points paid are the ones tested, so the points left are never negative, even when a record
    // from an older price table still holds another need.
    progress.points = SubAmount(progress.points, row.needPoints);
    progress.needPoints = next.needPoints;
    return verdict;
}
