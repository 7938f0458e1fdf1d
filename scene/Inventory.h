#pragma once
// The collection (the navigator's Inventory entry, "Inventory"). For now it holds one sealed card that
// opens the skirmer info screen and says that the skirmers come in a later update.
#include "scene/Refs.h"

namespace authored {

struct InventoryScreen {
    vx::GameObject* panel = nullptr;
};

InventoryScreen BuildInventory(const Refs& r);

}  // namespace authored
