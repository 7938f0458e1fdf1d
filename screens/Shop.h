#pragma once
// The shop (the navigator's Shop entry, "Shop"): the exchange offers of content/Shop/offers.json, coins
// first, then gems, each a card button "offer_<name>" showing what it gives and what it costs (a trade
// button runs shop::Offer, which may ask first, a video offer shop::ADSExchanger), and a line on how the shop
// works.
#include "screens/Refs.h"

class shop;
class TradeConfirm;

namespace screens {

struct ShopScreen {
    vx::GameObject* panel = nullptr;
    ::shop* shop = nullptr;  // the exchange; its btnBonus list is wired by the game scene
};

ShopScreen BuildShop(const Refs& r);

// "confirm_window", over the screens: what a trade takes and pays, "btn_confirm" and "btn_cancel". The
// trade confirmation sits on the overlay (so its switch is read at start) and is wired to `exchange`;
// the game scene wires its settings toggle.
TradeConfirm* BuildTradeConfirm(const Refs& r, ::shop* exchange);

}  // namespace screens
