/*
 * Turns a click into one grant, found by name in the drop-kind table and handed the opening view
 * and the amount, only when that view exists and no opening runs.
 */
#include "boxes/dropItem.h"

#include "boxes/BoxOpen.h"
#include "boxes/DropKinds.h"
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
    // The first row with the name wins and ends the search; a name in no row falls out of the loop
    // without a log.
    for (const DropKindRow& row : DropKinds::kRows)
        if (name_item == row.grantName) {
            row.grant(*opening, value);
            return;
        }
}
