#pragma once
// What points the player forward, kept up to date every frame from the wallet and the skirmers'
// points: the badge on the main menu's Inventory button with the number of skirmers that can level up
// now (hidden at none), the same badge on each such tile of the collection, the collection's count
// ("3/26") on the main menu, and the info panel's Upgrade button's ready look. Whatever changes the
// coins or the points (a box, an upgrade, the shop, an advert), the next frame shows it.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class InventoryManager;
class Player;

class ProgressBadges : public vx::Component {
public:
    ProgressBadges() { wantsFrameUpdate_ = true; }

    InventoryManager* inventory = nullptr;
    ::Player* wallet = nullptr;
    vx::GameObject* upgrade_badge = nullptr;  // on the Inventory button
    vx::Text* upgradeCount = nullptr;         // its number
    vx::Text* collection_count = nullptr;     // owned/all

    // Shows or hides a badge; one that appears pops in once (from small to its size, springing).
    static void Show(vx::GameObject* badge, bool on);

    // Brings every badge and count up to date now (the frame does it too).
    void Refresh();
    int shownCount() const { return shown_; }

protected:
    void Awake() override;
    void FrameUpdate(float) override { Refresh(); }

private:
    int shown_ = -1;  // the count on the Inventory button's badge; -1 before the first refresh
    int owned_ = -1;
    int total_ = -1;
};
