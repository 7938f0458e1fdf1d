#pragma once
// The level-up of one skirmer as a plain rule, with no panel behind it, so that the info panel's
// Upgrade button and the balancing tools level up with the same code.
//
// The upgrade from level L (1 to 8) pays row L of the price table: it needs at least row L's needPoints
// power points (tested first, so a player short of both hears about the points) and at least row L's
// price in coins; exactly enough is enough. It spends the coins, raises the level to L + 1, keeps the
// points above the cost and takes row L + 1's needPoints as the new need. A level outside 1..8, or a
// table without rows L and L + 1, has no upgrade.
//
//   UpgradeRule::Progress p{.level = 1, .points = 25, .needPoints = 20};
//   int coins = 500;
//   if (UpgradeRule::Apply(p, coins, table) == UpgradeRule::Verdict::Upgraded) { ... }  // level 2
#include <vector>

#include "characters/UpgradeCost.h"

class UpgradeRule {
public:
    enum class Verdict { Upgraded, NoSuchLevel, ShortOfPoints, ShortOfCoins };

    struct Progress {
        int level = 1;
        int points = 0;
        int needPoints = 20;
    };

    // Whether the upgrade from `level` can be paid; changes nothing. Upgraded means "it can".
    static Verdict Check(int level, int points, int coins, const std::vector<UpgradeCost>& table);
    // Pays and applies the upgrade when Check allows it; otherwise changes nothing.
    static Verdict Apply(Progress& progress, int& coins, const std::vector<UpgradeCost>& table);
};
