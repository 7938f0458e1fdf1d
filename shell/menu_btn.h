#pragma once
// The side-menu button: `a` is 1 while the side menu is open, else 0. The side menu is
// GameManager::SideMenu() (panels[2]) and carries a menuAnim; the game manager checks both when it
// wakes. Without a game manager (a singleton) the button logs and does nothing.
#include "core/SideMenu.h"
#include "platform/scene/Component.h"

class menu_btn : public vx::Component, public SideMenuButton {
public:
    int a = 0;
    // Opens the side menu when it is closed, closes it (with its slide) when it is open.
    void menuBtn();
    // Closes the side menu (with its slide) when it is open; a closed menu stays closed. A tap beside
    // the menu and the menu's own quit button use it.
    void CloseIfOpen();
    bool isOpen() const override { return a == 1; }
    // The game manager closed the menu: `a` goes back to 0.
    void MarkClosed() override { a = 0; }
};
