#include "screens/TopBar.h"

#include "screens/Kit.h"
#include "screens/Screen.h"
#include "shell/EmptyTextHint.h"
#include "shell/menu_btn.h"

using namespace kit;

namespace screens {

TopBarView BuildTopBar(const Refs& r) {
    TopBarView made;
    vx::GameObject* bar = made.bar = Place(r.overlayRoot, "TopBar", TopLeft, {0, 0}, {1080, 220});
    bar->rect().anchorMax = {1, 0};
    bar->rect().sizeDelta = {0, 220};
    Picture(Fill(bar, "backdrop"), "topbar_bg", kWhite, true);

    vx::GameObject* plate = Place(bar, "nameplate", TopLeft, {40, 50}, {390, 100});
    Picture(plate, "nameplate_bg", kWhite, true);
    // The plate leads to the name screen; until a name is chosen it shows a muted hint.
    OpenPanelOnClick(r, plate->Add<vx::Button>(), "Login");
    Picture(Place(plate, "avatar", Left, {6, 0}, {84, 84}), "icon_user");
    made.playerName =
        Caption(Fill(plate, "PlayerName_text", 96, 14, 44, 16), "", kBody, true, kWhite, vx::HAlign::Left);
    made.playerName->richText = false;  // the name is the player's own text
    // Any name a player may hold stays on one line inside the plate, clear of its right stud: a long or wide
    // one is drawn smaller (sixteen capital W's at about 14 canvas units).
    made.playerName->wrap = false;
    made.playerName->minFontSize = kNameMinSize;
    vx::GameObject* hint = Fill(plate, "name_hint", 96, 14, 44, 16);
    Translated(hint, "login_name_hint", kBody * 0.9f, false, {1, 1, 1, 0.55f}, vx::HAlign::Left);
    auto* placeholder = plate->Add<EmptyTextHint>();
    placeholder->watched = made.playerName;
    placeholder->hint = hint;

    made.coins = CounterBox(bar, "coins", "coinValue", "icon_coin", TopLeft, {446, 50}, {244, 100});
    made.gems = CounterBox(bar, "gems", "gemValue", "icon_gem", TopLeft, {706, 50}, {200, 100});

    vx::Button* menu = MakeButton(bar, {.name = "menu_btn",
                                        .sprite = "btn_round_blue",
                                        .anchor = TopRight,
                                        .pos = {-36, 40},
                                        .size = {124, 124},
                                        .icon = "icon_menu"});
    menu_btn* mb = made.menuButton = menu->gameObject()->Add<menu_btn>();
    OnClick(menu, [mb] { mb->menuBtn(); });
    return made;
}

}  // namespace screens
