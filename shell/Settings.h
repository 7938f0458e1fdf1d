#pragma once
// The settings panel: on/off toggles for music, sound effects and language. A toggle's click calls
// get_btn with its index in settingsBtn; the toggle's picture (the Image on settingsBtn[i]) shows
// btn_on or btn_off. A toggle that is on means the matching switch of the sound manager is off.
#include <string>
#include <vector>

#include "core/SavedProgress.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class btnSettings;

class Settings : public vx::Component, public SavedProgress {
public:
    std::string btn_on;   // sprite of a toggle that is on
    std::string btn_off;  // sprite of a toggle that is off
    // The toggles, each carrying a btnSettings and an Image; the order is that of the save record.
    std::vector<vx::GameObject*> settingsBtn;

    void get_btn(int num);
    void btn_click();
    void color_changer();
    // Gives every toggle that is off the btn_off picture (after the save record restored the states).
    void updateBtn();

    // The save record's btnSettings_Data: entry i is the `on` of settingsBtn[i]'s toggle; taking the
    // record's states ends with updateBtn() (the save controller is wired to this panel as
    // SaveGame::settings).
    void FromRecord(save& record) override;
    void ToRecord(save& record) const override;

protected:
    // Names each toggle that is missing, or lacks its btnSettings or its Image; such a toggle is left out.
    void Awake() override;

private:
    btnSettings* btn_Settings = nullptr;
    int countBtn = 0;
};
