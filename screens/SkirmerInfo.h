#pragma once
// The skirmer info screen (the navigator's SkirmerInfo entry, "Skirmer_infoPanel"): the rarity card
// with the full-body picture, name, rarity, fighter type and level, the three ratings as rows of five
// blocks, the description, the power-point progress and the upgrade with its price; for a skirmer
// still to win, a hint panel in place of the upgrade. Back leads to the collection. The widgets are
// named after the info panel manager's fields, so scripts find them by those names.
#include "characters/SkirmPanelManager.h"
#include "platform/ui/Button.h"
#include "screens/Refs.h"

class SkirmerInfoClosed;

namespace screens {

struct SkirmerInfoScreen {
    vx::GameObject* panel = nullptr;
    SkirmPanelManager::Widgets widgets;   // for SkirmPanelManager::SetWidgets
    vx::Button* upgrade = nullptr;        // "Upgrade_button": SkirmPanelManager::UpgradeSkirmer
    SkirmerInfoClosed* closed = nullptr;  // tells the collection when Back returns to it
};

SkirmerInfoScreen BuildSkirmerInfo(const Refs& r);

}  // namespace screens
