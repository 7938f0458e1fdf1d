/*
 * Makes the common shell of the full-screen panels and the list the navigator works from. A
 * builder takes a switched-off panel from NewPanel, adds a background look and the chrome, and
 * fills chrome.body; PanelList then sorts the finished panels into their slots. Navigation goes
 * through the ViewManager in Refs, which has to exist before any chrome is built.
 */
#include "screens/Screen.h"

#include "screens/Kit.h"
#include "shell/BackgroundSetter.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "shell/sfxOn_Enable.h"

using namespace kit;

namespace screens {

vx::GameObject* NewPanel(const Refs& r, const std::string& name) {
    vx::GameObject* panel = Fill(r.panelsRoot, name);
    panel->SetActive(false);
    return panel;
}

vx::GameObject* BuildEmptyPanel(const Refs& r, const std::string& name) {
    return NewPanel(r, name);
}

void SetBackground(vx::GameObject* panel, const std::string& sprite, const std::string& particle,
                   float scale) {
    panel->Add<BackgroundSetter>()->Setup(sprite, particle, {scale, scale, scale});
}

void OpenPanelOnClick(const Refs& r, vx::Button* button, const std::string& panelName) {
    // Pointer and name are both copied into the handler, since r and panelName may be gone by the
    // time of the tap.
    ViewManager* vm = r.viewManager;
    OnClick(button, [vm, panelName] { vm->SwitchPanel(panelName); });
}

PanelChrome BuildPanelChrome(const Refs& r, vx::GameObject* panel, const std::string& titleKey) {
    PanelChrome chrome;
    // Opening a screen clicks.
    panel->Add<sfxOn_Enable>()->sound = r.sfx->ButtonSound;

    // The ribbon spans 236 to 388 from the top and the body begins at 420, leaving 32 between
    // them. The settings pages place their own titles by these numbers.
    chrome.header = Place(panel, "header", Top, {0, 236}, {760, 152});
    Picture(chrome.header, "panel_header");
    chrome.title = Fill(chrome.header, "title", 90, 18, 90, 40);
    Translated(chrome.title, titleKey, kTitle * 0.8f);

    ViewManager* vm = r.viewManager;
    chrome.back = MakeButton(panel, {.name = "btn_back",
                                     .sprite = "btn_round_blue",
                                     .anchor = TopLeft,
                                     .pos = {40, 248},
                                     .size = {124, 124},
                                     .icon = "icon_back"});
    OnClick(chrome.back, [vm] { vm->BtnGoBack(); });
    vm->AddBackButton(chrome.back);  // the back key presses it while the panel shows
    chrome.home = MakeButton(panel, {.name = "btn_home",
                                     .sprite = "btn_round_gold",
                                     .anchor = TopRight,
                                     .pos = {-40, 248},
                                     .size = {124, 124},
                                     .icon = "icon_home"});
    OnClick(chrome.home, [vm] { vm->BtnGoHome(); });

    chrome.body = Fill(panel, "body", 60, 420, 60, 140);
    Picture(chrome.body, "panel_frame", kWhite, true);
    return chrome;
}

std::vector<vx::GameObject*> PanelList(
    std::initializer_list<std::pair<PanelEntry, vx::GameObject*>> entries) {
    std::vector<vx::GameObject*> panels(kPanelEntryCount, nullptr);
    // Slots without an entry stay null, an index past the end is dropped, and of two panels for
    // one entry the later wins.
    for (const auto& [entry, panel] : entries)
        if (Index(entry) < panels.size()) panels[Index(entry)] = panel;
    return panels;
}

}  // namespace screens
