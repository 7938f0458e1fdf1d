#pragma once
// The authored scene is built in parts (top bar, main menu, panels, settings, windows, sound); this
// record carries what one part creates and another wires.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

class GameManager;
class ViewManager;
class SfxManager;
class Settings;
class menu_btn;
class Player;

namespace parts {

struct Refs {
    vx::Scene* scene = nullptr;
    vx::GameObject* canvas = nullptr;
    vx::GameObject* panelsRoot = nullptr;   // parent of the full-screen panels
    vx::GameObject* overlayRoot = nullptr;  // above the panels: side menu, windows, toast
    GameManager* gameManager = nullptr;
    ViewManager* viewManager = nullptr;
    SfxManager* sfx = nullptr;
    Settings* settings = nullptr;
    menu_btn* menuButton = nullptr;
    Player* player = nullptr;
    std::vector<vx::GameObject*> viewPanels;  // ViewManager.panels, entries 0..10
    vx::GameObject* sideMenu = nullptr;
    vx::GameObject* quitWindow = nullptr;  // the overlay that holds the quit confirmation
    vx::GameObject* settingsPage = nullptr;
    vx::GameObject* bonusesPage = nullptr;
};

void BuildSound(Refs& r);
void BuildTopBar(Refs& r, vx::GameObject* parent);
void BuildMainMenu(Refs& r, vx::GameObject* panel);
void BuildPlaceholderPanels(Refs& r);
void BuildSettings(Refs& r, vx::GameObject* panel);
void BuildSideMenu(Refs& r);
void BuildWindows(Refs& r);
void BuildToast(Refs& r);

// Shared pieces of the panels: a title ribbon with Back and Home buttons, a framed body, and the
// binding of a button that leaves the shown panel for another one.
vx::GameObject* PanelChrome(Refs& r, vx::GameObject* panel, const std::string& titleKey);
void OpenPanelOnClick(Refs& r, vx::GameObject* button, const std::string& panelName);
void SetBackground(vx::GameObject* panel, const std::string& sprite, const std::string& particle,
                   float scale);

}  // namespace parts
