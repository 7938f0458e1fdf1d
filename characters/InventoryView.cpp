#include "characters/InventoryView.h"

#include "characters/InventoryManager.h"
#include "core/GameLog.h"

void InventoryView::OnEnable() {
    if (!inventory) {
        GameLogError("InventoryView on " + gameObject()->Path() + ": no inventory manager is wired");
        return;
    }
    inventory->ContentPos0(content);
}
