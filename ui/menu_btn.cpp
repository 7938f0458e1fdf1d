#include "ui/menu_btn.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "ui/menuAnim.h"

void menu_btn::menuBtn() {
    GameManager* gm = GameManager::SGameManager;
    vx::GameObject* sideMenu = gm && gm->panels.size() > 2 ? gm->panels[2] : nullptr;
    if (!sideMenu) {
        GameLogError("menu_btn: the game manager has no side menu (panels[2]); the button does nothing");
        return;
    }
    if (a == 1) {
        a = 0;
        if (menuAnim* anim = sideMenu->Get<menuAnim>())
            anim->OnClose();
        else
            GameLogError("menu_btn: the side menu has no menuAnim; it cannot slide out");
        return;
    }
    a = 1;
    if (sideMenu->activeInHierarchy()) {
        // Still on: the closing slide is running. Its activation will not come again, so the opening
        // slide is started here, which also cancels the switch-off at the end of the closing one.
        if (menuAnim* anim = sideMenu->Get<menuAnim>()) anim->OnShow();
        return;
    }
    sideMenu->SetActive(true);  // its activation runs the opening slide
}

void menu_btn::CloseIfOpen() {
    if (isOpen()) menuBtn();
}
