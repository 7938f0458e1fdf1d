#pragma once
// What lies over the screens, below the top bar: the side menu with the shade behind it, the two
// confirmation windows, the notice that the stored progress cannot be read, and the toast.
//
// In this header: SideMenuView, ConfirmWindows, ToastView.
#include "platform/ui/Button.h"
#include "screens/Refs.h"

class Toast;

namespace screens {

struct SideMenuView {
    vx::GameObject* menu = nullptr;  // "side_menu" (GameManager::panels[2]), with its menuAnim
    vx::Button* shade = nullptr;     // "side_menu_shade": a tap beside the menu
    vx::Button* settings = nullptr;  // "btn_Settings"
    vx::Button* bonuses = nullptr;   // "btn_Bonuses"
    vx::Button* quit = nullptr;      // "btn_Quit"
};
// The menu's buttons do nothing until the game scene wires them.
SideMenuView BuildSideMenu(const Refs& r);

// Each window is a dimmed holder (switched on to open the window) around its zooming frame.
struct ConfirmWindows {
    vx::GameObject* reset = nullptr;  // "reset_window": yes forgets the progress and starts afresh
    vx::GameObject* quit = nullptr;   // "quit_window": yes ends the game
    // "unreadable_window": the stored progress cannot be read right now; its one button ends the game.
    vx::GameObject* unreadable = nullptr;
};
ConfirmWindows BuildWindows(const Refs& r);

struct ToastView {
    Toast* toast = nullptr;
};
ToastView BuildToast(const Refs& r);

}  // namespace screens
