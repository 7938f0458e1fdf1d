#pragma once
// Shows a hint in place of a text that is empty when the screen starts (the player's name before one
// is chosen).
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class EmptyTextHint : public vx::Component {
public:
    vx::Text* watched = nullptr;
    vx::GameObject* hint = nullptr;

protected:
    // Starts run in tree order, after the game manager has written the name.
    void Start() override {
        if (hint) hint->SetActive(!watched || watched->text.empty());
    }
};
