#include "characters/InventoryView.h"

#include <algorithm>
#include <cstdint>

#include "characters/InventoryManager.h"
#include "characters/SkirmerInfoClosed.h"
#include "characters/SkirmerSlot.h"
#include "characters/UnseenSkirmers.h"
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

    const int size = static_cast<int>(std::min<size_t>(inventory->SkirmersList.size(), INT32_MAX));
    std::set<int> unseen = UnseenSkirmers::Read(size);
    if (!back) marked_.clear();
    marked_.insert(unseen.begin(), unseen.end());
    UnseenSkirmers::Clear();
    for (int k = 0; k < size; ++k)
        if (SkirmerSlot* slot = inventory->SkirmersList[static_cast<size_t>(k)].skirmerSlot.get())
            slot->ShowNewBadge(marked_.count(k) > 0);
}

void InventoryView::OnDisable() {
    if (content) place_ = content->rect().localPosition();
}
