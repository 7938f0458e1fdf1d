#pragma once
// On the inventory panel: every time the collection is shown, the title shows the owned count again
// and the locked section goes once nothing is locked (InventoryManager::ContentPos0), so a skirmer won
// in a box is counted the next time the player looks. Opened from elsewhere, the view starts at the
// top; coming back from a skirmer's info panel (which the collection leaves for), it keeps its place.
//
// Opening the collection shows a "new" mark on the tile of each skirmer won since it was last opened
// (UnseenSkirmers) and forgets them in the store, so they are new this once; the marks stay while the
// player goes to an info panel and back, and are gone the next time the collection is opened.
#include <set>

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

    // The catalogue indices marked "new" on this visit.
    const std::set<int>& marked() const { return marked_; }

private:
    vx::Vec3 place_{};
    std::set<int> marked_;  // where the content was scrolled to when the collection closed
};
