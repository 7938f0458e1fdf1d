/*
 * Keeps one of two pages, settings or bonuses, active and asks the panel navigator to show the
 * matching panel. The Show methods swap the pages through ShowPage; the Open methods do the swap
 * themselves and use further navigator calls. Navigator logs and returns null when there is none.
 */
#include "ui/SettingsTabs.h"

#include "core/GameLog.h"
#include "ui/ViewManager.h"

namespace {

ViewManager* Navigator(const char* what) {
    ViewManager* vm = ViewManager::SViewManager;
    if (!vm) GameLogError(std::string("SettingsTabs: no panel navigator; ") + what + " is not shown");
    return vm;
}

}  // namespace

// The outgoing page goes off first, so the two are not active together.
void SettingsTabs::ShowPage(vx::GameObject* on, vx::GameObject* off) {
    off->SetActive(false);
    on->SetActive(false);  // re-activating the page runs its group switch
    on->SetActive(true);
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
    bonusesPage->SetActive(false);
    settingsPage->SetActive(true);
    if (ViewManager* vm = Navigator("the settings screen")) vm->SwitchPanel("Settings");
}

void SettingsTabs::OpenBonuses() {
    // Looked up before anything changes: without a navigator the pages stay as they are, whereas
    // the other three methods switch pages regardless.
    ViewManager* vm = Navigator("the bonuses screen");
    if (!vm) return;
    if (vm->panelShowAtMoment) vm->onClosePanel(vm->panelShowAtMoment);
    settingsPage->SetActive(false);
    bonusesPage->SetActive(true);
    vm->show_panel("Bonuses");
    vm->onOpenPanel(gameObject());  // the bonuses page lies inside this screen
}
