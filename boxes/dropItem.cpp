#include "boxes/dropItem.h"

#include "boxes/BoxOpen.h"
#include "boxes/coinDropOBJ.h"
#include "boxes/gemDropObj.h"
#include "boxes/newSkirmerDropObj.h"
#include "boxes/powerPointsDropObj.h"
#include "characters/InventoryManager.h"
#include "core/GameLog.h"
#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

void dropItem::Awake() {
    auto* button = gameObject()->Get<vx::Button>();
    if (CheckWiring(*this, "dropItem", {{button, "Button on its object"}}))
        button->onClick.AddListener([this] { BtnItem_drop(); }, gameObject());
}

void dropItem::BtnItem_drop() {
    BoxOpen* opening = BoxOpen::SBoxOpen;
    if (!opening) {
        GameLogError("dropItem: the box-opening view is not ready; " + name_item + " is not given");
        return;
    }
    if (opening->boxOpeningBool) {
        GameLogError("dropItem: an opening is running; " + name_item + " waits for its close");
        return;
    }
    opening->boxOpeningBool = false;
    if (name_item == "GetPowerPoints" || name_item == "Box") {
        if (opening->powerPointsDrop) opening->powerPointsDrop->GetPowerPoints(value);
    } else if (name_item == "Coin") {
        if (opening->coinDrop) opening->coinDrop->coinDropGenerator(value);
    } else if (name_item == "Gem") {
        if (opening->gemDrop) opening->gemDrop->gemDropGenerator(value);
    } else if (name_item == "NewSkirmer") {
        InventoryManager* inv = InventoryManager::InventoryData;
        Skirmer* s = inv ? inv->At(value) : nullptr;
        if (!s) {
            GameLogError("dropItem: no skirmer at catalogue index " + std::to_string(value));
            return;
        }
        if (opening->newSkirmerDrop) opening->newSkirmerDrop->newSkirmerDropGenerator(value, s);
    }
}
