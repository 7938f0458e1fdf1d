#pragma once
// The shop (the navigator's Shop entry, "Shop"): the exchange offers of content/Shop/offers.json, coins
// first, then gems, each a card button "offer_<name>" showing what it gives and what it costs (a trade
// button runs shop::Exchanger, a video offer shop::ADSExchanger), and a line on how the shop works.
#include "screens/Refs.h"

class shop;

namespace screens {

struct ShopScreen {
    vx::GameObject* panel = nullptr;
    ::shop* shop = nullptr;  // the exchange; its btnBonus list is wired by the game scene
};

ShopScreen BuildShop(const Refs& r);

}  // namespace screens
