#pragma once
// One settings toggle ("Btn_music", "Btn_soundEffects" or "Btn_language"), beside its Image. Each time
// it is activated its caption shows the translation of "on" or "off".
//
// The caption's TextTranslator must have an empty key: a key would overwrite the state on its first frame.
// The caption is checked when the toggle first wakes; a toggle without one keeps its state unseen.
#include <string>

#include "platform/scene/Component.h"

class TextTranslator;

class btnSettings : public vx::Component {
public:
    bool on = true;
    std::string btn_name;
    TextTranslator* btn_text = nullptr;

    // Shows the translation of "on" or "off" in btn_text.
    void ShowState();

protected:
    void Awake() override;
    void OnEnable() override;
};
