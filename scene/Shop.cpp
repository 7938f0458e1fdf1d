/*
 * Builds the Shop panel from shared kit pieces: background, titled chrome, an empty-state message
 * in the chrome's body and two wallet counters at the body's foot. The objects are laid out once
 * here; the refreshResource on each counter keeps its amount current.
 */
#include "scene/Shop.h"

#include "core/refreshResource.h"
#include "scene/Kit.h"
#include "scene/Screen.h"

using namespace kit;

namespace authored {

namespace {

// A plain wallet amount, written each time the shop opens.
void Readout(vx::GameObject* body, const std::string& name, const std::string& icon, float x, bool coin) {
    vx::Text* value = CounterBox(body, name, "value", icon, Bottom, {x, -70}, {400, 110});
    auto* rr = value->gameObject()->Add<refreshResource>();
    rr->coin = coin;
    // The gem flag is the opposite of the coin flag, so each counter shows exactly one currency.
    rr->gem = !coin;
}

}  // namespace

ShopScreen BuildShop(const Refs& r) {
    ShopScreen made;
    made.panel = NewPanel(r, "Shop");
    SetBackground(made.panel, "bg_shop", "particle_coin", 0.8f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_shop");
    EmptyState(chrome.body, "icon_shop", "shop_soon", -140);
    Readout(chrome.body, "coin_readout", "icon_coin", -215, true);
    Readout(chrome.body, "gem_readout", "icon_gem", 215, false);
    return made;
}

}  // namespace authored
