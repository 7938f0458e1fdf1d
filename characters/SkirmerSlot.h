#pragma once
// One skirmer tile, in the inventory grids or in the power-point chooser of a box opening. StartSlot
// fills the tile from its record: background, portrait and translated name, and for an unlocked
// skirmer its level and power-point progress (Initialize). Clicking an inventory tile opens the info
// panel; clicking a chooser tile hands the reward to that skirmer (GetPW).
//
// The unlocked template has at least six direct children: child 3 is the max-level overlay and child 5
// the bottom bar with the progress (Initialize rebinds panelMax_lvl and panel_Bottom to them). The
// locked template needs only background, portrait and name.
//
//   vx::GameObject* tile = scene.Instantiate(prefab_unlocked, parent);
//   SkirmerSlot* slot = tile->Get<SkirmerSlot>();
//   slot->skirmer = &record;   // a record of InventoryManager::SkirmersList
//   slot->StartSlot();
#include "characters/PowerPointPick.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class TextTranslator;
struct Skirmer;

class SkirmerSlot : public vx::Component {
public:
    vx::Image* slot_background = nullptr;
    vx::Image* slot_PortraitFace = nullptr;
    TextTranslator* slot_name = nullptr;
    // The record shown. It lives in InventoryManager::SkirmersList, which keeps its size for the
    // scene's whole life, so the pointer stays valid as long as the tile.
    Skirmer* skirmer = nullptr;
    vx::GameObject* panelMax_lvl = nullptr;  // child 3 of an unlocked tile, after Initialize
    vx::GameObject* panel_Bottom = nullptr;  // child 5 of an unlocked tile, after Initialize
    vx::Slider* Slider_powerpoint = nullptr;
    vx::Text* Text_powerpoint = nullptr;
    TextTranslator* Power_lvl = nullptr;
    // On an unlocked tile: the badge shown while the skirmer can level up now, and the "new" mark shown
    // when it was won since the collection was last opened (both hidden as authored).
    vx::GameObject* upgrade_badge = nullptr;
    vx::GameObject* new_badge = nullptr;
    int id = 0;  // authored; nothing reads it

    // Fills the whole tile from `skirmer` and names the tile after the skirmer's definition.
    void StartSlot();
    // Level and progress of an unlocked tile (nothing for a locked one): the slider's maximum is
    // Need_points and its value Points, interactive only while Points < Need_points; at level 9 the
    // max-level overlay replaces the bottom bar.
    void Initialize();
    // The slider's interactive flag alone.
    void progressBarResfresh();
    // Shows the max-level overlay instead of the bottom bar.
    void OnPanelMaxLVL();
    // Shows or hides a badge; one that appears pops in.
    void ShowUpgradeBadge(bool on);
    void ShowNewBadge(bool on);
    // A chooser tile was picked: the power-point presenter of the box opening credits
    // powerPointCount points to the skirmer at catalogue index numSkirmerInList, and the chooser is
    // cleared and closed.
    void GetPW(int powerPointCount, int numSkirmerInList);
    // The box opening's chooser, registered while the opening lives (null without one).
    static PowerPointPick* powerPointPick;
    // Opens the info panel for `skirmer` (locked skirmers too).
    void openSkirmerPanelWithInformation();
};
