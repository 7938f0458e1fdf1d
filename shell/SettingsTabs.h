#pragma once
// The two tabs of the settings screen, on the settings panel (the navigator's SettingsPanel entry):
// the settings page and the bonuses page (the Bonuses entry) lie inside it, one shown at a time. Each
// page carries a ViewSetter, so showing a page also switches its content and its tab mark on.
//   ShowSettingsTab / ShowBonusesTab: the tab buttons; the other page goes, the page comes back afresh
//     (its group switch runs again) and the navigator records "Settings" or "Bonuses".
//   OpenSettings / OpenBonuses: the side menu's buttons; the screen that was showing is left first.
// The pages are authored references, named when the tabs wake if one is missing.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class SettingsTabs : public vx::Component {
public:
    vx::GameObject* settingsPage = nullptr;
    vx::GameObject* bonusesPage = nullptr;

    void ShowSettingsTab();
    void ShowBonusesTab();
    void OpenSettings();
    void OpenBonuses();

protected:
    void Awake() override;

private:
    // Hides the other page and shows `on` afresh.
    void ShowPage(vx::GameObject* on, vx::GameObject* off);
};
