#include "core/GameManager.h"

#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/StoreKeys.h"
#include "core/Wiring.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"

GameManager* GameManager::SGameManager = nullptr;

std::string GameManager::FormatNumber(int num) {
    if (num > 99999) return FormatNumber(num / 1000) + "K";
    if (num < 10000) return std::to_string(num);
    // 10000..99999: thousands with one optional tenth, rounded half up. num + 50 stays far below the
    // 32-bit limit here.
    const int tenths = (num + 50) / 100;
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        out += '.';
        out += static_cast<char>('0' + tenths % 10);
    }
    return out + "K";
}

void GameManager::RefreshGameValue() {
    if (!player) return;  // named when the manager woke
    if (coinValue) coinValue->text = FormatNumber(player->coins);
    if (gemValue) gemValue->text = FormatNumber(player->gems);
    // Every change of the wallet ends here: the save controller writes it at the end of the frame.
    SaveGame::MarkDirty();
}

void GameManager::ResetGame() {
    SaveGame::ForgetBeside();
    if (vx::KeyValueStore* store = vx::Svc().store) {
        for (const char* key : storekeys::kClearedByReset)
            if (key == std::string_view(storekeys::kSave) || store->HasKey(key)) store->DeleteKey(key);
    } else
        GameLogError("GameManager: no store; the save record could not be deleted");
    vx::Application::LoadScene(0);
}

void GameManager::QuitGame() {
    vx::Application::Quit();
}

void GameManager::contentpos0(vx::GameObject* content) {
    if (!content) {
        GameLogError("GameManager.contentpos0: no content object given");
        return;
    }
    content->rect().SetLocalPosition({0, 0, 0});
}

vx::GameObject* GameManager::SideMenu() const {
    return panels.size() > kSideMenuEntry ? panels[kSideMenuEntry] : nullptr;
}

void GameManager::menuBtn() {
    if (Menu_btn) Menu_btn->MarkClosed();
    vx::GameObject* sideMenu = SideMenu();
    if (SideMenuSlide* slide = sideMenu ? sideMenu->Get<SideMenuSlide>() : nullptr) slide->OnClose();
}

void GameManager::Awake() {
    SGameManager = this;
    CheckWiring(*this, "GameManager", {{player, "player (the wallet)"}});
    // The side-menu button and its menu come together: a wired button needs the menu in its entry.
    if (Menu_btn) {
        vx::GameObject* sideMenu = SideMenu();
        const std::string what =
            "side menu with its menuAnim in panels[" + std::to_string(kSideMenuEntry) + "]";
        CheckWiring(*this, "GameManager", {{sideMenu ? sideMenu->Get<SideMenuSlide>() : nullptr, what}});
    }
}

void GameManager::Start() {
    RefreshGameValue();
    if (PlayerName_text && player) PlayerName_text->text = player->PlayerName;
}

void GameManager::OnDestroy() {
    if (SGameManager == this) SGameManager = nullptr;
}
