/*
 * Builds the start screen's objects once and hands back the panel and the featured button, which
 * BuildGameScene puts in the navigator's table and wires to a tap. Creation order matters, because
 * later objects are drawn over earlier ones. The two lower buttons get their navigation here, by
 * panel name.
 */
#include "scene/MainMenu.h"

#include "scene/Kit.h"
#include "scene/Screen.h"
#include "ui/RotationAnimation.h"

using namespace kit;

namespace authored {

MainMenuScreen BuildMainMenu(const Refs& r) {
    MainMenuScreen made;
    vx::GameObject* panel = NewPanel(r, "Main_menu");
    // Must agree with BuildGameScene, which gives the navigator this panel as the one showing at
    // the start.
    panel->SetActive(true);
    made.panel = panel;
    SetBackground(panel, "bg_main", "particle_sparkle", 1.0f);

    Picture(Place(panel, "logo", Top, {0, 250}, {860, 287}), "logo");

    vx::GameObject* hero = Place(panel, "featured", Top, {0, 560}, {1000, 760});
    // Created before the box button so that the rays turn behind it.
    vx::GameObject* rays = Place(hero, "rays", Center, {0, -30}, {940, 940});
    Picture(rays, "rays", {1, 1, 1, 0.85f});
    rays->Add<RotationAnimation>()->SetSpeed(6.0f);
    // No tap action is set here, since the toast it pops is built only after this screen.
    made.featuredBox = MakeButton(hero, {.name = "btn_featured_box",
                                         .sprite = "box_featured",
                                         .anchor = Center,
                                         .pos = {0, -40},
                                         .size = {560, 560}});
    Translated(Place(hero, "featured_title", Bottom, {0, -70}, {900, 80}), "featured_box", kTitle * 0.75f,
               true, kGold);
    Translated(Place(hero, "featured_hint", Bottom, {0, -10}, {900, 56}), "featured_box_hint", kSmall, false,
               kSoft);

    // The two buttons sit 500 units apart and are 450 wide, which leaves a gap of 50 between them.
    vx::Button* shop = MakeButton(panel, {.name = "btn_Shop",
                                          .sprite = "btn_green",
                                          .anchor = Bottom,
                                          .pos = {-250, -150},
                                          .size = {450, 150},
                                          .captionKey = "menu_shop",
                                          .icon = "icon_shop"});
    OpenPanelOnClick(r, shop, "Shop");
    vx::Button* inventory = MakeButton(panel, {.name = "btn_Inventory",
                                               .sprite = "btn_purple",
                                               .anchor = Bottom,
                                               .pos = {250, -150},
                                               .size = {450, 150},
                                               .captionKey = "menu_inventory",
                                               .icon = "icon_inventory"});
    OpenPanelOnClick(r, inventory, "Inventory");
    return made;
}

}  // namespace authored
