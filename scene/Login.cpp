#include "scene/Login.h"

#include "scene/Kit.h"
#include "scene/Screen.h"
#include "ui/ViewManager.h"

using namespace kit;

namespace authored {

LoginScreen BuildLogin(const Refs& r) {
    LoginScreen made;
    made.panel = NewPanel(r, "Login");
    SetBackground(made.panel, "bg_login", "particle_star", 1.0f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_login");
    EmptyState(chrome.body, "icon_user", "login_soon");
    // Back from the name screen leads to the main menu (the navigator's own rule stops at hiding it).
    ViewManager* vm = r.viewManager;
    OnClick(chrome.back, [vm] { vm->show_panel("Main_menu"); });
    return made;
}

}  // namespace authored
