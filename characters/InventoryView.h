#pragma once
// On the inventory panel: every time the collection is shown, the title shows the owned count again
// and the locked section goes once nothing is locked (InventoryManager::ContentPos0), so a skirmer won
// in a box is counted the next time the player looks. Opened from elsewhere, the view starts at the
// top; coming back from a skirmer's info panel (which the collection leaves for), it keeps its place.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

class InventoryManager;
class SkirmerInfoClosed;

class InventoryView : public vx::Component {
public:
    InventoryManager* inventory = nullptr;
    vx::GameObject* content = nullptr;  // the scrolled content
    SkirmerInfoClosed* info = nullptr;  // on the info panel

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    vx::Vec3 place_{};  // where the content was scrolled to when the collection closed
};
