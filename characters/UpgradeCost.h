#pragma once
// One row of the level-up price table, indexed by level: row L is what the upgrade from level L to
// L + 1 costs. Row 0 is never read; rows 1 to 8 are the eight upgrades; row 9 is read when a skirmer
// reaches the highest level (its needPoints becomes the skirmer's Need_points, its price the price
// shown, both hidden there). Row 1 holds the 20 points a new skirmer needs.
struct UpgradeCost {
    int price = 0;       // coins
    int needPoints = 0;  // power points
};
