/*
 * Translates rarities and fighter types to their names and back through two constant tables, where
 * an entry's position is the enum value. Both directions read the same table, so they can't
 * disagree.
 */
#include "characters/SkirmersScriptableObjects.h"

#include <array>

namespace {
// Keep the enum's order here; a count raised without a new name would leave a null entry that
// FromName then compares.
constexpr std::array<const char*, SkirmersScriptableObjects::kRarityCount> kRarities = {
    "Common", "Rare", "SuperRare", "Epic", "Mythic", "Legendary", "Chromatic"};
constexpr std::array<const char*, SkirmersScriptableObjects::kFighterTypeCount> kTypes = {
    "Support", "DamageDealer", "Hybrid", "Tank", "Assassin"};

template <class E, size_t N>
bool FromName(const std::array<const char*, N>& names, const std::string& name, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            // "Epic" matches at index 3 and so becomes rarity 3.
            out = static_cast<E>(i);
            return true;
        }
    // An unknown name leaves out untouched.
    return false;
}
}  // namespace

const char* SkirmersScriptableObjects::RarityName(rarity r) {
    int i = static_cast<int>(r);
    return i >= 0 && i < kRarityCount ? kRarities[static_cast<size_t>(i)] : "";
}

const char* SkirmersScriptableObjects::FighterTypeName(fighterType t) {
    int i = static_cast<int>(t);
    return i >= 0 && i < kFighterTypeCount ? kTypes[static_cast<size_t>(i)] : "";
}

bool SkirmersScriptableObjects::RarityFromName(const std::string& name, rarity& out) {
    return FromName(kRarities, name, out);
}

bool SkirmersScriptableObjects::FighterTypeFromName(const std::string& name, fighterType& out) {
    return FromName(kTypes, name, out);
}
