#pragma once
// The collection (the navigator's Inventory entry, "Inventory"): the title with the owned count, then
// one scrolled view holding the unlocked grid, the header of the section still to win
// ("full_skirmers") and the locked grid. The tiles are built from the two templates by the inventory
// manager on its first frame; each takes its skirmer's name.
//
// Tile templates (the slot's widgets are the children named here):
//   unlocked: 0 background, 1 portrait, 2 name, 3 max-level overlay, 4 level, 5 bottom bar (progress
//             slider and "Points/Need" text), 6 frame;
//   locked:   0 background, 1 portrait, 2 name, 3 shade with the lock, 4 frame.
#include "platform/scene/Prefab.h"
#include "screens/Refs.h"

class TextTranslator;

namespace screens {

struct InventoryScreen {
    vx::GameObject* panel = nullptr;
    vx::GameObject* content = nullptr;        // the scrolled content (ContentPos0 puts it back to the start)
    vx::GameObject* unlockedGrid = nullptr;   // "panel_unlocked"
    vx::GameObject* lockedSection = nullptr;  // "full_skirmers": the header of the locked grid
    vx::GameObject* lockedGrid = nullptr;     // "panel_locked"
    TextTranslator* title = nullptr;          // "skirmer_count"
    vx::Prefab unlockedTile, lockedTile;
};

InventoryScreen BuildInventory(const Refs& r);

}  // namespace screens
