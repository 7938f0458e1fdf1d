#include "scene/Inventory.h"

#include "scene/Kit.h"
#include "scene/Screen.h"

using namespace kit;

namespace authored {

InventoryScreen BuildInventory(const Refs& r) {
    InventoryScreen made;
    made.panel = NewPanel(r, "Inventory");
    SetBackground(made.panel, "bg_inventory", "particle_star", 0.9f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_inventory");
    EmptyState(chrome.body, "icon_inventory", "inventory_soon", 150);
    // A sealed card: the skirmer behind it is revealed in a later update; it opens the info screen.
    vx::Button* card = MakeButton(chrome.body, {.name = "btn_Skirmer_infoPanel",
                                                .sprite = "card_bg",
                                                .anchor = Top,
                                                .pos = {0, 110},
                                                .size = {260, 260},
                                                .icon = "icon_plus"});
    OpenPanelOnClick(r, card, "Skirmer_infoPanel");
    return made;
}

}  // namespace authored
