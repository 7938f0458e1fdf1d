/*
 * Credits power points to one skirmer and shows the result, and runs the chooser that decides who
 * receives them. GetPowerPoints clears old tiles, builds one per unlocked record, lays them out
 * and gives each a listener that carries the amount and the catalogue index. The index travels as
 * the tile's name between the building loop and the listener loop. Nothing is credited while the
 * chooser is open; that happens on a pick, through the tile's slot.
 */
#include "boxes/powerPointsDropObj.h"

#include <charconv>

#include "characters/InventoryManager.h"
#include "characters/Skirmer.h"
#include "characters/SkirmerSlot.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "core/Wiring.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "shell/SfxManager.h"
#include "shell/WindowAnimation.h"

void powerPointsDropObj::Awake() {
    CheckWiring(*this, "powerPointsDropObj",
                {{powerPoint_obj, "powerPoint_obj"},
                 {GETPower_point, "GETPower_point"},
                 {GETPower_pointParent, "GETPower_pointParent"},
                 {GETPower_pointContent, "GETPower_pointContent"},
                 {Skirmer_awatar, "Skirmer_awatar"},
                 {skirmer_nameText, "skirmer_nameText"},
                 {powerPoint_value_Text, "powerPoint_value_Text"},
                 {powerPoints_numText, "powerPoints_numText"}});
}

void powerPointsDropObj::powerPointsDropGenerator(int value, Skirmer* skirmer) {
    // Checked before the sound and the view, so a refused call leaves no trace but the log.
    if (!skirmer || !skirmer->skirmer) {
        GameLogError("powerPointsDropObj: no skirmer to receive " + std::to_string(value) + " power points");
        return;
    }
    const SkirmersScriptableObjects& def = *skirmer->skirmer;
    SfxManager::PlaySlot(&SfxManager::PowerPointsSound, "PowerPointsSound");
    if (powerPoint_obj) powerPoint_obj->SetActive(true);
    if (powerPoint_value_Text) powerPoint_value_Text->text = std::to_string(value);
    // The credit comes before the slider, the text and the inventory tile are filled, since they
    // show the new total.
    skirmer->Points = AddAmount(skirmer->Points, value);
    if (Skirmer_awatar) Skirmer_awatar->sprite = def.PortraitFace;
    if (skirmer_nameText) skirmer_nameText->Translate(def.name);
    if (powerPoints_slider) {
        // The range goes in before the value, so the points are set against this skirmer's need
        // and not that of the one shown before.
        powerPoints_slider->maxValue = static_cast<float>(skirmer->Need_points);
        powerPoints_slider->SetValue(static_cast<float>(skirmer->Points));
    }
    // Points may exceed the need, as nothing is spent here: 15 points plus 20 with a need of 20
    // reads "35/20".
    if (powerPoints_numText)
        powerPoints_numText->text =
            std::to_string(skirmer->Points) + "/" + std::to_string(skirmer->Need_points);
    if (SkirmerSlot* slot = skirmer->skirmerSlot.get()) slot->Initialize();
    // Interactable only while points are short of the need: at 19 of 20 it is, at 20 of 20 it is
    // not.
    if (powerPoints_slider) powerPoints_slider->interactable = skirmer->Points < skirmer->Need_points;
    SaveGame::MarkDirty();
}

void powerPointsDropObj::GetPowerPoints(int powerPointsNum) {
    InventoryManager* inv = InventoryManager::InventoryData;
    if (!GETPower_point || !GETPower_pointParent || !inv || !inv->prefab_unlocked) {
        GameLogError("powerPointsDropObj.GetPowerPoints: no chooser, collection or tile template");
        return;
    }
    // Tiles left from an earlier call go first; only the tiles made now get a listener.
    ClearChooser();
    GETPower_point->SetActive(true);
    std::vector<vx::GameObject*> made;
    for (size_t i = 0; i < inv->SkirmersList.size(); ++i) {
        Skirmer& record = inv->SkirmersList[i];
        // Locked records are skipped but still counted by i, so with entries 0, 2 and 5 unlocked
        // the tiles are named "0", "2" and "5".
        if (!record.Unlocked) continue;
        vx::GameObject* tile = scene().Instantiate(inv->prefab_unlocked, GETPower_pointParent);
        SkirmerSlot* slot = tile ? tile->Get<SkirmerSlot>() : nullptr;
        if (!slot) {
            GameLogError("powerPointsDropObj: the unlocked tile template has no SkirmerSlot");
            continue;
        }
        // Set before StartSlot, so the slot has its record when it starts. This loop does not
        // store the tile in the record, unlike the inventory's MakeTile, so chooser tiles do not
        // replace the inventory's.
        slot->skirmer = &record;
        slot->StartSlot();
        tile->SetName(std::to_string(i));
        made.push_back(tile);
    }
    if (GETPower_pointContent) {
        // Puts the scrolled content back at its origin and lays out the scene with the new tiles
        // in it.
        GETPower_pointContent->rect().SetLocalPosition({0, 0, 0});
        vx::LayoutTree(*scene().root());
    }
    for (vx::GameObject* tile : made) {
        const std::string& name = tile->name();
        int index = -1;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        auto* button = tile->Get<vx::Button>();
        auto* slot = tile->Get<SkirmerSlot>();
        // The whole name must be a number: "12" gives 12, while "12a" stops early and is refused,
        // so a wrong index is not credited.
        if (error != std::errc() || end != name.data() + name.size() || !button || !slot) {
            GameLogError("powerPointsDropObj: the chooser tile " + name + " cannot be picked");
            continue;
        }
        // The amount and index are captured by value, so each tile keeps its own pair after this
        // call returns; the listener is tied to the tile whose slot it uses.
        button->onClick.AddListener([slot, powerPointsNum, index] { slot->GetPW(powerPointsNum, index); },
                                    tile);
    }
}

void powerPointsDropObj::CloseChooser() {
    if (!GETPower_point) return;
    SfxManager::PlaySlot(&SfxManager::ButtonGoBack, "ButtonGoBack");
    // Only an active, enabled window is asked to play its exit; otherwise the view is switched off
    // directly.
    if (auto* window = GETPower_point->GetInChildren<WindowAnimation>();
        window && window->isActiveAndEnabled())
        window->Exit();  // switches the chooser off when its zoom ends
    else
        GETPower_point->SetActive(false);
    // Runs in both cases and does not wait for the zoom, so no tile can be picked from a chooser
    // that is on its way out.
    ClearChooser();
}

void powerPointsDropObj::ClearChooser() {
    if (!GETPower_pointParent) return;
    // Takes every child of the parent, not just tiles made by GetPowerPoints, so nothing lasting
    // may be placed under it.
    for (vx::GameObject* tile : GETPower_pointParent->children()) scene().Destroy(tile);
}
