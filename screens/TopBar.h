#pragma once
// The top bar (the navigator's TopBar entry, over every panel): the player's name plate, the coin and
// gem counters, and the side-menu button.
#include "platform/ui/Text.h"
#include "screens/Refs.h"

class menu_btn;

namespace screens {

// The smallest size the name is drawn at, so that the widest name fits the plate on one line.
inline constexpr float kNameMinSize = 10;

struct TopBarView {
    vx::GameObject* bar = nullptr;
    vx::Text* playerName = nullptr;  // "PlayerName_text": the player's own text, shown as typed
    vx::Text* coins = nullptr;       // "coinValue"
    vx::Text* gems = nullptr;        // "gemValue"
    menu_btn* menuButton = nullptr;  // "menu_btn": opens and closes the side menu
};

TopBarView BuildTopBar(const Refs& r);

}  // namespace screens
