// The top bar: the player's name, the coin and gem counters, and the side-menu button.
#include "core/GameManager.h"
#include "scene/EmptyTextHint.h"
#include "scene/Kit.h"
#include "scene/SceneParts.h"
#include "ui/menu_btn.h"

using namespace kit;

namespace parts {

void BuildTopBar(Refs& r, vx::GameObject* bar) {
    Picture(Fill(bar, "backdrop"), "topbar_bg", kWhite, true);

    vx::GameObject* plate = Box(bar, "nameplate", TopLeft, {40, 50}, {330, 100});
    Picture(plate, "nameplate_bg", kWhite, true);
    // The plate leads to the name screen; until a name is chosen it shows a muted hint.
    OpenPanelOnClick(r, plate, "Login");
    Picture(Box(plate, "avatar", Left, {6, 0}, {84, 84}), "icon_user");
    vx::Text* name =
        Caption(Fill(plate, "PlayerName_text", 96, 14, 20, 16), "", kBody, true, kWhite, vx::HAlign::Left);
    name->richText = false;  // the name is the player's own text
    r.gameManager->PlayerName_text = name;
    vx::GameObject* hint = Fill(plate, "name_hint", 96, 14, 20, 16);
    Translated(hint, "login_name_hint", kBody * 0.9f, false, {1, 1, 1, 0.55f}, vx::HAlign::Left);
    auto* placeholder = plate->Add<EmptyTextHint>();
    placeholder->watched = name;
    placeholder->hint = hint;

    r.gameManager->coinValue =
        CounterBox(bar, "coins", "coinValue", "icon_coin", TopLeft, {390, 50}, {290, 100});
    r.gameManager->gemValue = CounterBox(bar, "gems", "gemValue", "icon_gem", TopLeft, {700, 50}, {220, 100});

    vx::Button* menu = MakeButton(bar, {.name = "menu_btn",
                                        .sprite = "btn_round_blue",
                                        .anchor = TopRight,
                                        .pos = {-36, 40},
                                        .size = {124, 124},
                                        .icon = "icon_menu"});
    r.menuButton = menu->gameObject()->Add<menu_btn>();
    menu_btn* mb = r.menuButton;
    OnClick(menu, [mb] { mb->menuBtn(); });
}

}  // namespace parts
