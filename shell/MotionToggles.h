#pragma once
// The settings page's "reduce motion" and "always skip" toggles ("Btn_reduceMotion", "Btn_alwaysSkip"),
// each an object with an Image (btn_on or btn_off) and a btnSettings (its "on"/"off" caption). A click
// flips the switch in MotionSettings, which applies and stores it; each activation shows the switches
// as they stand. They are not among the Settings panel's toggles: they live outside the save record.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class btnSettings;

class MotionToggles : public vx::Component {
public:
    std::string btn_on = "btn_on";
    std::string btn_off = "btn_off";
    vx::GameObject* reduceMotion = nullptr;
    vx::GameObject* alwaysSkip = nullptr;

    void ClickReduceMotion();
    void ClickAlwaysSkip();
    // Shows both toggles as the switches stand.
    void ShowState();

protected:
    void Awake() override;
    void OnEnable() override { ShowState(); }

private:
    void Show(vx::GameObject* toggle, bool on);
};
