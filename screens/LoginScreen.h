#pragma once
// The name screen (the navigator's Login entry, "Login"): the name field (focused at once), the
// agreement box with its label, and Done, whose picture and enabled state follow the box. Done takes
// the name (Login::Click_btnDone); the game scene adds the bindings that then leave for the main menu
// with the top bar shown. Back and Home lead to the main menu as well, keeping the name as it was.
#include "platform/ui/Button.h"
#include "screens/Refs.h"

class Login;

namespace screens {

struct LoginScreen {
    vx::GameObject* panel = nullptr;
    Login* login = nullptr;      // on "inputField"
    vx::Button* done = nullptr;  // "btn_done"
    vx::Button* back = nullptr;  // "btn_back"
    vx::Button* home = nullptr;  // "btn_home"
};

LoginScreen BuildLogin(const Refs& r);

}  // namespace screens
