/*
 * Shows a won skirmer and makes it owned. The generator first checks that index and record belong
 * together and that the skirmer is still locked, then fills the view from the definition, and last
 * hands the index to the inventory, which swaps the tile and the list entry. The owned flag is set
 * before the texts are filled, because the collection count is taken from the flags.
 */
#include "boxes/newSkirmerDropObj.h"

#include <algorithm>

#include "characters/InventoryManager.h"
#include "characters/SkirmPanelManager.h"
#include "characters/Skirmer.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "core/Wiring.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"

void newSkirmerDropObj::Awake() {
    // The two entries that are not pointers are turned into one: the component itself when the
    // condition holds, null when it does not.
    CheckWiring(*this, "newSkirmerDropObj",
                {{newSkirmer_obj, "newSkirmer_obj"},
                 {newSkirmerItemsRemainin_anim, "newSkirmerItemsRemainin_anim"},
                 {newSkirmer_body, "newSkirmer_body"},
                 {newSkirmer_bg, "newSkirmer_bg"},
                 {rarityPan_Img, "rarityPan_Img"},
                 {(RarityBackgrounds.size() >= static_cast<size_t>(SkirmersScriptableObjects::kRarityCount))
                      ? this
                      : nullptr,
                  "RarityBackgrounds (seven sprites)"},
                 {(!rarityPan_white.empty()) ? this : nullptr, "rarityPan_white"},
                 {newSkirmerName_Text, "newSkirmerName_Text"},
                 {skirmerInfo_Text, "skirmerInfo_Text"},
                 {fighter_type, "fighter_type"}});
}

void newSkirmerDropObj::newSkirmerDropGenerator(int value, Skirmer* skirmer) {
    InventoryManager* inv = InventoryManager::InventoryData;
    // The record is used for the view and the flag, the index for the inventory's lists. If they
    // named different skirmers, one would be shown and another moved.
    if (!inv || !skirmer || !skirmer->skirmer || inv->At(value) != skirmer) {
        GameLogError("newSkirmerDropObj: " + std::to_string(value) + " is not a skirmer of the collection");
        return;
    }
    // Ownership is judged by the locked list and not by the flag, since Skirmer_Unlock needs the
    // index in that same list.
    if (std::find(inv->LockedPrefab.begin(), inv->LockedPrefab.end(), value) == inv->LockedPrefab.end()) {
        GameLogError("newSkirmerDropObj: " + skirmer->skirmer->name +
                     " is owned already; nothing is unlocked");
        return;
    }
    const SkirmersScriptableObjects& def = *skirmer->skirmer;
    SfxManager::PlaySlot(&SfxManager::NewSkirmerSound, "NewSkirmerSound");
    if (newSkirmer_obj) newSkirmer_obj->SetActive(true);
    RarityBG(def);
    // Must come before SkirmerInfo, which counts the flags: with 3 of 8 owned before this win, the
    // view reads "4/8".
    skirmer->Unlocked = true;
    SkirmerInfo(def);
    if (newSkirmer_body && !def.Skins.empty()) newSkirmer_body->sprite = def.Skins[0];
    // Skirmer_Unlock looks the index up in the locked list, not the flag, so the flag set above
    // does not stop it.
    inv->Skirmer_Unlock(value);
    SaveGame::MarkDirty();
}

void newSkirmerDropObj::RarityBG(const SkirmersScriptableObjects& definition) {
    SkirmersScriptableObjects::rarity r;
    // The rarity goes to its name and back; if the name does not read back, the background stays
    // as it was.
    if (!SkirmersScriptableObjects::RarityFromName(SkirmersScriptableObjects::RarityName(definition.Rarity),
                                                   r))
        return;
    const auto index = static_cast<size_t>(r);
    if (index < RarityBackgrounds.size() && newSkirmer_bg) newSkirmer_bg->sprite = RarityBackgrounds[index];
}

void newSkirmerDropObj::SkirmerInfo(const SkirmersScriptableObjects& definition) {
    using rarity = SkirmersScriptableObjects::rarity;
    if (rarityPan_Img) {
        if (definition.Rarity == rarity::Chromatic) {
            SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager;
            rarityPan_Img->sprite = panel && !panel->Sprite_chromaticPanelRarity.empty()
                                        ? panel->Sprite_chromaticPanelRarity
                                        : rarityPan_chromatic;
            // White leaves the chromatic picture untinted, and clears the tint that an earlier
            // skirmer left on the same image.
            rarityPan_Img->color = {1, 1, 1, 1};
        } else {
            rarityPan_Img->sprite = rarityPan_white;
            rarityPan_Img->color = definition.color_rarity;
        }
    }
    if (newSkirmerName_Text) newSkirmerName_Text->Translate(definition.name);
    if (skirmerInfo_Text) skirmerInfo_Text->Translate("d_" + definition.name);
    if (rarity_count)
        if (auto* text = rarity_count->gameObject()->Get<vx::Text>()) text->color = definition.color_rarity;
    if (fighter_type)
        fighter_type->Translate(SkirmersScriptableObjects::FighterTypeName(definition.FighterType));
    // Counted afresh from the whole catalogue on each call, within this skirmer's rarity; entries
    // without a definition are left out of both numbers.
    int total = 0, owned = 0;
    if (InventoryManager* inv = InventoryManager::InventoryData)
        for (const Skirmer& s : inv->SkirmersList)
            if (s.skirmer && s.skirmer->Rarity == definition.Rarity) {
                ++total;
                if (s.Unlocked) ++owned;
            }
    if (rarity_count)
        rarity_count->Translate(SkirmersScriptableObjects::RarityName(definition.Rarity),
                                std::to_string(owned) + "/" + std::to_string(total), "skirmersTitle");
}
