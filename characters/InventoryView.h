#pragma once
// On the inventory panel: every time the collection is shown, the scrolled view goes back to its start
// and the title shows the owned count again (InventoryManager::ContentPos0), so a skirmer won in a box
// is counted the next time the player looks.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class InventoryManager;

class InventoryView : public vx::Component {
public:
    InventoryManager* inventory = nullptr;
    vx::GameObject* content = nullptr;  // the scrolled content

protected:
    void OnEnable() override;
};
