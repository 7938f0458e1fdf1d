/*
 * Lays out the whole scene tree, then switches the ContentSizeFitter off and on so that it
 * measures settled sizes.
 */
#include "characters/InventoryRefresher.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroups.h"

void InventoryRefresher::OnEnable() {
    vx::LayoutTree(*scene().root());
    if (auto* fitter = gameObject()->Get<vx::ContentSizeFitter>()) {
        fitter->SetEnabled(false);
        fitter->SetEnabled(true);
    }
}
