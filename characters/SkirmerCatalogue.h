#pragma once
// The skirmer catalogue and the level-up price table, read from two content files a designer edits:
//
//   Skirmers/skirmers.json       {"skirmers": [{"name": "Pip", "offence_num": 2, "defence_num": 3,
//                                  "utility_num": 1, "Rarity": "Common", "color_rarity": "#B9C7D6",
//                                  "FighterType": "Support", "PortraitFace": "pip_face",
//                                  "Background": "pip_tile", "Skins": ["pip_body"],
//                                  "voice": ["pip_1.ogg"]}, ...]}
//   Skirmers/upgrade_costs.json  {"upgradeCost_List": [{"price": 0, "needPoints": 0}, ...]}
//
// in catalogue order (entry 0 is the starting skirmer; the order is the skirmers' identity in saves).
// Reading (through core/ContentFields) never throws and never stops at the first fault: each problem is
// one line "FILE:ENTRY.FIELD: what is wrong" (ENTRY is the skirmer's name, or skirmers[i] when it has no
// usable name of its own; a price row is upgradeCost_List[i]), and a catalogue with any problem holds
// no skirmers and no prices, so the game never plays a half-read collection.
//
// Authoring rules checked: at least one skirmer; a name of letters, digits, '_' and '-' (it is also a
// translation key and an object name), used once; ratings 0 to 5; a known Rarity and FighterType; a
// colour "#RRGGBB"; portrait, background and at least one skin, each a sprite that exists as
// "sprites/<name>.svg"; voice clips (any number) that exist as "sounds/<clip>"; at least 10 price rows,
// each with a price and needPoints of at least 0, and row 1 needing 20 points (what every skirmer
// starts with); no field the game does not know (a misspelt name would otherwise go unnoticed).
//
// The game reads the catalogue once per process (Shared) and every scene load shares it read-only:
// the records of InventoryManager::SkirmersList point at its definitions across scene reloads.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/SkirmersScriptableObjects.h"
#include "characters/UpgradeCost.h"

namespace vx {
class Resources;
}

class SkirmerCatalogue {
public:
    static constexpr const char* kSkirmersPath = "Skirmers/skirmers.json";
    static constexpr const char* kCostsPath = "Skirmers/upgrade_costs.json";
    static constexpr int kMinCostRows = 10;
    static constexpr int kStartingNeed = 20;  // power points a level-1 skirmer needs (row 1)
    static constexpr int kMaxRating = 5;

    std::vector<SkirmersScriptableObjects> skirmers;
    std::vector<UpgradeCost> upgradeCosts;
    std::vector<std::string> problems;

    bool ok() const { return problems.empty(); }
    // The definition with this name, or null.
    const SkirmersScriptableObjects* Find(std::string_view name) const;

    // True when a content file exists at a path such as "sprites/pip_face.svg".
    using AssetCheck = std::function<bool(const std::string& path)>;
    // Reads the texts of the two files; with `assetExists`, every sprite and clip must exist.
    static SkirmerCatalogue Parse(std::string_view skirmersText, std::string_view costsText,
                                  const AssetCheck& assetExists = {});
    // Reads both files through the resources; a missing file is a problem too. With `checkAssets`,
    // every sprite and clip must exist among the resources.
    static SkirmerCatalogue Load(const vx::Resources& resources, bool checkAssets = true);

    // The catalogue of this process: the one installed last, else loaded from vx::Svc().resources at
    // the first call (its problems logged) and installed.
    static const SkirmerCatalogue& Shared();
    // Makes `catalogue` the one Shared() returns. Catalogues installed before stay alive until the
    // process ends, so records of scenes built from them never point at freed definitions.
    static const SkirmerCatalogue& Install(SkirmerCatalogue catalogue);
};
