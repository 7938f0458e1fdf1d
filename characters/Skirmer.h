#pragma once
// The runtime record of one skirmer: its definition, the tile that shows it in the inventory grids, and
// its progress (level, power points, the points the next level needs, owned). A skirmer's identity is
// its catalogue index, its position in InventoryManager::SkirmersList.
#include "platform/scene/GameObject.h"
#include "platform/scene/Weak.h"

class SkirmersScriptableObjects;
class SkirmerSlot;

struct Skirmer {
    const SkirmersScriptableObjects* skirmer = nullptr;  // shared definition, never null once loaded
    // The tile in the unlocked or locked grid and its slot; read as empty once the tile is destroyed.
    vx::Weak<vx::GameObject> prefab_inInventory;
    vx::Weak<SkirmerSlot> skirmerSlot;
    int Power_lvl = 1;     // 1 to 9
    int Points = 0;        // power points towards the next level; not capped
    int Need_points = 20;  // power points the next level costs
    bool Unlocked = false;
};
