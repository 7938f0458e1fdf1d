#pragma once
// The main menu (the navigator's MainMenu entry, "Main_menu", showing at start): the logo, the featured
// box turning in its rays, and the way to the shop and the collection.
#include "platform/ui/Button.h"
#include "scene/Refs.h"

namespace authored {

struct MainMenuScreen {
    vx::GameObject* panel = nullptr;
    vx::Button* featuredBox = nullptr;  // "btn_featured_box"; what a tap does is wired by the game scene
};

MainMenuScreen BuildMainMenu(const Refs& r);

}  // namespace authored
