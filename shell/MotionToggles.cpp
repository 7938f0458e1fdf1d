/*
 * Turns clicks on two settings toggles into changes of MotionSettings, then redraws both from it.
 * A click flips the value held there, not the caption's own `on`, which Show overwrites each time.
 */
#include "shell/MotionToggles.h"

#include "core/Wiring.h"
#include "platform/ui/Graphic.h"
#include "shell/MotionSettings.h"
#include "shell/SfxManager.h"
#include "shell/btnSettings.h"

void MotionToggles::Awake() {
    // The null tests let a missing toggle be reported together with its btnSettings instead of
    // being dereferenced.
    CheckWiring(*this, "MotionToggles",
                {{reduceMotion, "reduce-motion toggle"},
                 {reduceMotion ? reduceMotion->Get<btnSettings>() : nullptr, "btnSettings on it"},
                 {alwaysSkip, "always-skip toggle"},
                 {alwaysSkip ? alwaysSkip->Get<btnSettings>() : nullptr, "btnSettings on it"}});
}

void MotionToggles::ClickReduceMotion() {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    MotionSettings::SetReduceMotion(!MotionSettings::reduceMotion());
    ShowState();
}

void MotionToggles::ClickAlwaysSkip() {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    MotionSettings::SetAlwaysSkip(!MotionSettings::alwaysSkip());
    ShowState();
}

void MotionToggles::ShowState() {
    Show(reduceMotion, MotionSettings::reduceMotion());
    Show(alwaysSkip, MotionSettings::alwaysSkip());
}

void MotionToggles::Show(vx::GameObject* toggle, bool on) {
    if (!toggle) return;  // named when the toggles woke
    // Picture and caption are handled separately, so a toggle lacking one still shows the other.
    if (auto* image = toggle->Get<vx::Image>()) image->sprite = on ? btn_on : btn_off;
    if (auto* state = toggle->Get<btnSettings>()) {
        state->on = on;
        state->ShowState();
    }
}
