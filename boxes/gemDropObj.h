#pragma once
// The gem presenter: shows a gem gain on its view and credits it to the wallet in the same call. Its
// view is dismissed by the DropTrigger on it, never by the presenter.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class gemDropObj : public vx::Component {
public:
    vx::Text* gem_value_text = nullptr;  // the amount, "X 25"
    vx::GameObject* gem_obj = nullptr;   // the gem view

    // Plays the gem sound, shows the view, adds `value` gems (held at the 32-bit limits), writes the
    // amount and refreshes the top bar.
    void gemDropGenerator(int value);

protected:
    void Awake() override;
};
