#pragma once
// The box definitions of the game, read from the content file "Boxes/boxes.json":
//
//   {"boxes": [{"name": "coin_chest", "BoxPrice": 500, "PriceType": "Coin", "Icon": "box_coin_chest",
//               "coinChance": 100, "CoinMax_num": 3, "CoinChance_values": [20, 60], ...}, ...]}
//
// in the order the main menu shows them, every field of BoxScriptableObjects under its own name. Reading
// (through core/ContentFields) never throws and never stops at the first fault: each problem is one line
// "Boxes/boxes.json:ENTRY.FIELD: what is wrong" (ENTRY is the box's name, or boxes[i] when it has no
// usable name of its own), and a catalogue with any problem holds no boxes, so the game never plays a
// half-read file.
//
// Authoring rules checked: a non-empty name of letters, digits, '_' and '-', used once; a price of at
// least 0; PriceType "Coin", "Gem" or "VexaBox"; an icon naming a sprite; chances 0..100; attempt counts
// 0..kMaxAttempts; amount ranges of exactly two whole numbers with the lowest not above the highest, coins at
// least 1, gems and power points at least 0; no field the game does not know (a misspelt name would otherwise
// be silently left at zero).
//
// The game reads the definitions once per process (Shared) and every scene load shares them read-only,
// so the Box components of every scene point at definitions that outlive them.
#include <string>
#include <string_view>
#include <vector>

#include "boxes/BoxScriptableObjects.h"

namespace vx {
class Resources;
}

class BoxCatalogue {
public:
    static constexpr const char* kPath = "Boxes/boxes.json";
    // More attempts of one kind than this in one opening is an authoring mistake.
    static constexpr int kMaxAttempts = 100;

    std::vector<BoxScriptableObjects> boxes;
    std::vector<std::string> problems;

    bool ok() const { return problems.empty(); }
    // The definition with this name, or null.
    const BoxScriptableObjects* Find(std::string_view name) const;

    // Reads the text of a definitions file; `fileName` starts every problem line.
    static BoxCatalogue Parse(std::string_view text, const std::string& fileName = kPath);
    // Reads kPath through the resources; a missing file is a problem too. With `checkSprites`, every
    // icon must exist as "sprites/<Icon>.svg" among the resources.
    static BoxCatalogue Load(const vx::Resources& resources, bool checkSprites = false);

    // The definitions of this process: the ones installed last, else loaded from vx::Svc().resources
    // at the first call (their problems logged) and installed.
    static const BoxCatalogue& Shared();
    // Makes `catalogue` the one Shared() returns. Catalogues installed before stay alive until the
    // process ends, so boxes of scenes built from them never point at freed definitions.
    static const BoxCatalogue& Install(BoxCatalogue catalogue);
};
