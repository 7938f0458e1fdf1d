#pragma once
// Pieces every full-screen panel shares: the panel object itself, its title ribbon with Back and Home
// over a framed body, its background look, and the buttons that lead to another panel.
//
//   vx::GameObject* panel = NewPanel(r, "Shop");
//   SetBackground(panel, "bg_shop", "particle_coin", 0.8f);
//   PanelChrome chrome = BuildPanelChrome(r, panel, "title_shop");
//   ... build the screen into chrome.body ...
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/Refs.h"
#include "shell/PanelEntry.h"

namespace screens {

// A full-screen panel under the panels root, switched off (the navigator shows it by name).
vx::GameObject* NewPanel(const Refs& r, const std::string& name);
// A panel the game keeps an entry for but shows nothing on yet.
vx::GameObject* BuildEmptyPanel(const Refs& r, const std::string& name);

// What BuildPanelChrome made: the ribbon with its title, Back, Home and the framed body.
struct PanelChrome {
    vx::GameObject* header = nullptr;
    vx::GameObject* title = nullptr;  // the translated title inside the ribbon
    vx::Button* back = nullptr;       // "btn_back": ViewManager::BtnGoBack, and the back key's button
    vx::Button* home = nullptr;       // "btn_home": ViewManager::BtnGoHome
    vx::GameObject* body = nullptr;   // where the screen's content goes
};
// The ribbon, Back, Home and the body of `panel`; opening the panel clicks.
PanelChrome BuildPanelChrome(const Refs& r, vx::GameObject* panel, const std::string& titleKey);

// The look the shared background takes while `panel` is showing.
void SetBackground(vx::GameObject* panel, const std::string& sprite, const std::string& particle,
                   float scale);
// A tap on `button` leaves the shown panel for the panel called `panelName`.
void OpenPanelOnClick(const Refs& r, vx::Button* button, const std::string& panelName);

// The navigator's panel list, kPanelEntryCount long, from the entries the builders made.
std::vector<vx::GameObject*> PanelList(std::initializer_list<std::pair<PanelEntry, vx::GameObject*>> entries);

}  // namespace screens
