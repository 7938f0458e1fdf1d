#include "shell/menu_btn.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "shell/menuAnim.h"

void menu_btn::menuBtn() {
    // The game manager is a singleton and can be missing (before its scene is built, or in a scene
    // without one); the side menu itself was checked when the manager woke.
    GameManager* gm = GameManager::SGameManager;
    if (!gm) {
        GameLogError("menu_btn: no game manager; the side menu cannot be reached");
        return;
    }
    vx::GameObject* sideMenu = gm->SideMenu();
    if (!sideMenu) return;
    menuAnim* anim = sideMenu->Get<menuAnim>();
    if (a == 1) {
        a = 0;
        if (anim) anim->OnClose();
        return;
    }
    a = 1;
    if (sideMenu->activeInHierarchy()) {
        // Still on: the closing slide is running. Its activation will not come again, so the opening
        // slide is started here, which also cancels the switch-off at the end of the closing one.
        if (anim) anim->OnShow();
        return;
    }
    sideMenu->SetActive(true);  // its activation runs the opening slide
}

void menu_btn::CloseIfOpen() {
    if (isOpen()) menuBtn();
}
