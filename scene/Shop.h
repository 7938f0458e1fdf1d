#pragma once
// The shop (the navigator's Shop entry, "Shop"). For now it shows the wallet and says that the trades
// come in a later update.
#include "scene/Refs.h"

namespace authored {

struct ShopScreen {
    vx::GameObject* panel = nullptr;
};

ShopScreen BuildShop(const Refs& r);

}  // namespace authored
