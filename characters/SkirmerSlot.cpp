/*
 * Fills a tile from the record it points to and passes its clicks on. The owner sets skirmer first
 * and then calls StartSlot, which applies the definition's look and ends in Initialize for level
 * and progress. An inventory click gives the record to the info panel and navigates there; a
 * chooser click looks up a record by catalogue index and hands it to the shared powerPointPick.
 * Unset widgets are skipped, while a missing record, panel or presenter is logged.
 */
#include "characters/SkirmerSlot.h"

#include "characters/InventoryManager.h"
#include "characters/ProgressBadges.h"
#include "characters/SkirmPanelManager.h"
#include "characters/Skirmer.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameLog.h"
#include "core/TextTranslator.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"

PowerPointPick* SkirmerSlot::powerPointPick = nullptr;

void SkirmerSlot::StartSlot() {
    if (!skirmer || !skirmer->skirmer) {
        GameLogError("SkirmerSlot on " + gameObject()->Path() + ": no skirmer record to show");
        return;
    }
    const SkirmersScriptableObjects& def = *skirmer->skirmer;
    if (slot_background) slot_background->sprite = def.Background;
    if (slot_PortraitFace) slot_PortraitFace->sprite = def.PortraitFace;
    gameObject()->SetName(def.name);
    if (slot_name) slot_name->Translate(def.name);
    Initialize();
}

void SkirmerSlot::Initialize() {
    // A locked tile must leave before the child lookups, since its template need not have those
    // children.
    if (!skirmer || !skirmer->Unlocked) return;
    vx::GameObject* tile = gameObject();
    panelMax_lvl = tile->child(3);
    panel_Bottom = tile->child(5);
    if (!panelMax_lvl || !panel_Bottom)
        GameLogError("SkirmerSlot on " + tile->Path() +
                     ": an unlocked tile needs at least six children (3: max level, 5: bottom bar)");
    if (Slider_powerpoint) {
        Slider_powerpoint->maxValue = static_cast<float>(skirmer->Need_points);
        Slider_powerpoint->SetValueWithoutNotify(static_cast<float>(skirmer->Points));
    }
    // Points are not capped, so the label can read "35/20" while an upgrade waits.
    if (Text_powerpoint)
        Text_powerpoint->text = std::to_string(skirmer->Points) + "/" + std::to_string(skirmer->Need_points);
    if (Power_lvl)
        Power_lvl->Translate(20, "#D2D2D2", "power", 25, "white", std::to_string(skirmer->Power_lvl));
    progressBarResfresh();
    // No method here turns the bottom bar back on, so a tile once shown at level 9 keeps the
    // overlay.
    if (skirmer->Power_lvl == 9) OnPanelMaxLVL();
}

void SkirmerSlot::progressBarResfresh() {
    // With a need of 20, 19 points leave the slider interactive and 20 do not.
    if (Slider_powerpoint && skirmer)
        Slider_powerpoint->interactable = skirmer->Points < skirmer->Need_points;
}

void SkirmerSlot::OnPanelMaxLVL() {
    if (panelMax_lvl) panelMax_lvl->SetActive(true);
    if (panel_Bottom) panel_Bottom->SetActive(false);
}

void SkirmerSlot::ShowUpgradeBadge(bool on) {
    ProgressBadges::Show(upgrade_badge, on);
}

void SkirmerSlot::ShowNewBadge(bool on) {
    ProgressBadges::Show(new_badge, on);
}

void SkirmerSlot::openSkirmerPanelWithInformation() {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager;
    if (!panel) {
        GameLogError("SkirmerSlot: there is no info panel to open");
        return;
    }
    if (panel->Skirmer_panel) panel->Skirmer_panel->SetActive(true);
    // The record must be set before the fill call, because standart_skirmerInfo reads get_Skirmer.
    panel->get_Skirmer = skirmer;
    panel->standart_skirmerInfo();
    // The collection closes while the info panel shows (Back opens it again), so nothing it covers is
    // left showing under another screen that Home or the side menu opens.
    if (ViewManager* vm = ViewManager::SViewManager)
        vm->SwitchPanel("Skirmer_infoPanel");
    else
        GameLogError("SkirmerSlot: no panel navigator; the info panel is filled but not shown");
}

void SkirmerSlot::GetPW(int powerPointCount, int numSkirmerInList) {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    // Shared by two refusals: no presenter registered, and a presenter whose PickedFor returns
    // false.
    const char* noPresenter =
        "SkirmerSlot.GetPW: no box opening with a power-point presenter; nothing is credited";
    if (!powerPointPick) {
        GameLogError(noPresenter);
        return;
    }
    InventoryManager* inventory = InventoryManager::InventoryData;
    // A missing inventory and an index without a record both end as null here, so both are refused
    // before the presenter is called.
    Skirmer* receiver = inventory ? inventory->At(numSkirmerInList) : nullptr;
    if (!receiver) {
        GameLogError("SkirmerSlot.GetPW: " + std::to_string(numSkirmerInList) +
                     " is not a skirmer of the catalogue; nothing is credited");
        return;
    }
    if (!powerPointPick->PickedFor(powerPointCount, *receiver)) GameLogError(noPresenter);
}
