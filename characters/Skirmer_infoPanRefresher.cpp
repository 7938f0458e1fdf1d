#include "characters/Skirmer_infoPanRefresher.h"

#include "characters/SkirmPanelManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void Skirmer_infoPanRefresher::OnDisable() {
    SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager;
    // While the scene is torn down the blocks go with it; there is nothing to switch off.
    if (!panel || !scene().live() || panel->gameObject()->destroyPending()) return;
    panel->Clear_Blocks();
}
