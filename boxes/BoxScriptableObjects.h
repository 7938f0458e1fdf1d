#pragma once
// The authored definition of one kind of box: its name (the analytics event name, and the box button is
// named box_<name>), its price and currency, its picture, and for each kind of drop the chance of one
// attempt in percent, the number of attempts per opening and, for amounts, the range of one drop.
// Definitions are read from content/Boxes/boxes.json (see BoxCatalogue.h) and shared read-only.
//
// A chance c succeeds with probability (c + 1) / 101 (a draw r in 0..100 succeeds when r <= c), so
// 100 always succeeds and 0 still succeeds one time in 101. Amount ranges are [lowest, highest], both
// inclusive; they are fixed-size arrays, so a range of fewer than two elements cannot exist.
#include <array>
#include <string>

class BoxScriptableObjects {
public:
    enum class PriceTypes : int { Coin = 0, Gem = 1, VexaBox = 2 };

    std::string name;
    int BoxPrice = 0;  // in the currency of PriceType; not read for a VexaBox
    PriceTypes PriceType = PriceTypes::Coin;
    std::string Icon;  // sprite name
    int coinChance = 0;
    int CoinMax_num = 0;
    std::array<int, 2> CoinChance_values{0, 0};
    int PowerPointChance = 0;
    int PowerPointMax_num = 0;
    std::array<int, 2> PowerPointChance_values{0, 0};
    int GemChance = 0;
    int GemMax_num = 0;
    std::array<int, 2> GemChance_values{0, 0};
    int NewSkirmerChance = 0;
    int NewSkirmerMax_num = 0;

    // "Coin", "Gem", "VexaBox"; empty for a value outside the enumeration.
    static const char* PriceTypeName(PriceTypes type);
    // The value for a name (exact, case-sensitive); false when the name is unknown.
    static bool PriceTypeFromName(const std::string& name, PriceTypes& out);
};
