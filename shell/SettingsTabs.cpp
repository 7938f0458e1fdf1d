#include "shell/SettingsTabs.h"

#include "core/GameLog.h"
#include "core/Wiring.h"
#include "shell/ViewManager.h"

namespace {

ViewManager* Navigator(const char* what) {
    ViewManager* vm = ViewManager::SViewManager;
    if (!vm) GameLogError(std::string("SettingsTabs: no panel navigator; ") + what + " is not shown");
    return vm;
}

// The side menu's buttons reach the tabs while the screen is still off (before the tabs woke), so a
// missing page is stepped over here rather than trusted to the check.
void Switch(vx::GameObject* page, bool on) {
    if (page) page->SetActive(on);
}

}  // namespace

void SettingsTabs::Awake() {
    CheckWiring(*this, "SettingsTabs", {{settingsPage, "settings page"}, {bonusesPage, "bonuses page"}});
}

void SettingsTabs::ShowPage(vx::GameObject* on, vx::GameObject* off) {
    Switch(off, false);
    Switch(on, false);  // re-activating the page runs its group switch
    Switch(on, true);
}

void SettingsTabs::ShowSettingsTab() {
    ShowPage(settingsPage, bonusesPage);
    if (ViewManager* vm = Navigator("the settings tab")) vm->show_panel("Settings");
}

void SettingsTabs::ShowBonusesTab() {
    ShowPage(bonusesPage, settingsPage);
    if (ViewManager* vm = Navigator("the bonuses tab")) vm->show_panel("Bonuses");
}

void SettingsTabs::OpenSettings() {
    Switch(bonusesPage, false);
    Switch(settingsPage, true);
    if (ViewManager* vm = Navigator("the settings screen")) vm->SwitchPanel("Settings");
}

void SettingsTabs::OpenBonuses() {
    ViewManager* vm = Navigator("the bonuses screen");
    if (!vm) return;
    if (vm->panelShowAtMoment) vm->onClosePanel(vm->panelShowAtMoment);
    Switch(settingsPage, false);
    Switch(bonusesPage, true);
    vm->show_panel("Bonuses");
    vm->onOpenPanel(gameObject());  // the bonuses page lies inside this screen
}
