#pragma once
// The authored definition of one skirmer: its name (also the translation key of its display name; "d_"
// followed by it is the key of its description), ratings, rarity, colour, fighter type and pictures.
// Definitions are read once from the catalogue file (see SkirmerCatalogue.h) and shared read-only.
#include <string>
#include <vector>

#include "platform/scene/Math.h"

class SkirmersScriptableObjects {
public:
    // Stored as 32-bit integers; the value names are texts of the game (translation keys).
    enum class rarity : int { Common = 0, Rare = 1, SuperRare = 2, Epic = 3, Mythic = 4, Legendary = 5, Chromatic = 6 };
    enum class fighterType : int { Support = 0, DamageDealer = 1, Hybrid = 2, Tank = 3, Assassin = 4 };
    static constexpr int kRarityCount = 7;
    static constexpr int kFighterTypeCount = 5;

    std::string name;
    int offence_num = 0;  // 0 to 5: lit offence blocks on the info panel
    int defence_num = 0;
    int utility_num = 0;
    rarity Rarity = rarity::Common;
    vx::Color color_rarity;
    fighterType FighterType = fighterType::Support;
    std::string PortraitFace;        // sprite names
    std::string Background;
    std::vector<std::string> Skins;  // at least one; element 0 is the body picture shown
    std::vector<std::string> voice;  // sound clip names; may be empty

    // "Common", "SuperRare", ... / "DamageDealer", ...; empty for a value outside the enumeration.
    static const char* RarityName(rarity r);
    static const char* FighterTypeName(fighterType t);
    // The value for a name (exact, case-sensitive); false when the name is unknown.
    static bool RarityFromName(const std::string& name, rarity& out);
    static bool FighterTypeFromName(const std::string& name, fighterType& out);
};
