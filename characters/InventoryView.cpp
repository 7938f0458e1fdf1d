#include "characters/InventoryView.h"

#include "characters/InventoryManager.h"
#include "characters/SkirmerInfoClosed.h"
#include "core/GameLog.h"
#include "platform/scene/Scene.h"

void InventoryView::OnEnable() {
    if (!inventory) {
        GameLogError("InventoryView on " + gameObject()->Path() + ": no inventory manager is wired");
        return;
    }
    // Before the grids are built (the panel shown while the scene is created) there is nothing to count
    // yet, and an empty locked list must not hide the locked section for good.
    if (!inventory->started()) return;
    const bool back = info && info->closedFrame() == scene().frameCount();
    inventory->ContentPos0(content);
    if (back && content) content->rect().SetLocalPosition(place_);
}

void InventoryView::OnDisable() {
    if (content) place_ = content->rect().localPosition();
}
