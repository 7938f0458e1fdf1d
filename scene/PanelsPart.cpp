// The screens whose content arrives with later updates of the game: each has its title, its own
// background, Back and Home, and an honest empty state.
#include "core/refreshResource.h"
#include "scene/Kit.h"
#include "scene/SceneParts.h"
#include "ui/BackgroundSetter.h"
#include "ui/SfxManager.h"
#include "ui/ViewManager.h"
#include "ui/sfxOn_Enable.h"

using namespace kit;

namespace parts {

void SetBackground(vx::GameObject* panel, const std::string& sprite, const std::string& particle,
                   float scale) {
    panel->Add<BackgroundSetter>()->Setup(sprite, particle, {scale, scale, scale});
}

void OpenPanelOnClick(Refs& r, vx::GameObject* button, const std::string& panelName) {
    ViewManager* vm = r.viewManager;
    vx::Button* b = button->Get<vx::Button>();
    if (!b) b = button->Add<vx::Button>();
    OnClick(b, [vm, panelName] {
        // Leave the screen that is showing, so the one that opens sets its own background.
        if (vm->panelShowAtMoment) vm->onClosePanel(vm->panelShowAtMoment);
        vm->show_panel(panelName);
    });
}

vx::GameObject* PanelChrome(Refs& r, vx::GameObject* panel, const std::string& titleKey) {
    // Opening a screen clicks.
    panel->Add<sfxOn_Enable>()->sound = r.sfx->ButtonSound;

    vx::GameObject* header = Box(panel, "header", Top, {0, 236}, {760, 152});
    Picture(header, "panel_header");
    Translated(Fill(header, "title", 90, 18, 90, 40), titleKey, kTitle * 0.8f);

    ViewManager* vm = r.viewManager;
    vx::Button* back = MakeButton(panel, {.name = "btn_back",
                                          .sprite = "btn_round_blue",
                                          .anchor = TopLeft,
                                          .pos = {40, 248},
                                          .size = {124, 124},
                                          .icon = "icon_back"});
    OnClick(back, [vm] { vm->BtnGoBack(); });
    vx::Button* home = MakeButton(panel, {.name = "btn_home",
                                          .sprite = "btn_round_gold",
                                          .anchor = TopRight,
                                          .pos = {-40, 248},
                                          .size = {124, 124},
                                          .icon = "icon_home"});
    OnClick(home, [vm] { vm->BtnGoHome(); });

    vx::GameObject* body = Fill(panel, "body", 60, 420, 60, 140);
    Picture(body, "panel_frame", kWhite, true);
    return body;
}

namespace {

// A plain wallet amount, written each time the shop opens.
void Readout(vx::GameObject* body, const std::string& name, const std::string& icon, float x, bool coin) {
    vx::Text* value = CounterBox(body, name, "value", icon, Bottom, {x, -70}, {400, 110});
    auto* rr = value->gameObject()->Add<refreshResource>();
    rr->coin = coin;
    rr->gem = !coin;
}

}  // namespace

void BuildPlaceholderPanels(Refs& r) {
    ViewManager* vm = r.viewManager;

    vx::GameObject* login = r.viewPanels[0];
    SetBackground(login, "bg_login", "particle_star", 1.0f);
    vx::GameObject* loginBody = PanelChrome(r, login, "title_login");
    EmptyState(loginBody, "icon_user", "login_soon");
    // Back from the name screen leads to the main menu (the navigator's own rule stops at hiding it).
    vx::GameObject* loginBack = login->FindChild("btn_back");
    OnClick(loginBack->Get<vx::Button>(), [vm] { vm->show_panel("Main_menu"); });

    vx::GameObject* shop = r.viewPanels[2];
    SetBackground(shop, "bg_shop", "particle_coin", 0.8f);
    vx::GameObject* shopBody = PanelChrome(r, shop, "title_shop");
    EmptyState(shopBody, "icon_shop", "shop_soon", -140);
    Readout(shopBody, "coin_readout", "icon_coin", -215, true);
    Readout(shopBody, "gem_readout", "icon_gem", 215, false);

    vx::GameObject* inventory = r.viewPanels[3];
    SetBackground(inventory, "bg_inventory", "particle_star", 0.9f);
    vx::GameObject* invBody = PanelChrome(r, inventory, "title_inventory");
    EmptyState(invBody, "icon_inventory", "inventory_soon", 150);
    // A sealed card: the skirmer behind it is revealed in a later update; it opens the info screen.
    vx::Button* card = MakeButton(invBody, {.name = "btn_Skirmer_infoPanel",
                                            .sprite = "card_bg",
                                            .anchor = Top,
                                            .pos = {0, 110},
                                            .size = {260, 260},
                                            .icon = "icon_plus"});
    OpenPanelOnClick(r, card->gameObject(), "Skirmer_infoPanel");

    vx::GameObject* info = r.viewPanels[4];
    SetBackground(info, "bg_info", "particle_dot", 1.2f);
    vx::GameObject* infoBody = PanelChrome(r, info, "title_info");
    EmptyState(infoBody, "icon_user", "info_soon");

    // Entries no operation reads: the box-opening view, the advert panel and a reserved slot.
    for (int i : {5, 6, 8}) r.viewPanels[i]->SetActive(false);
}

}  // namespace parts
