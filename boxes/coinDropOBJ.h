#pragma once
// The coin presenter: shows a coin gain on its view and credits it to the wallet in the same call. Its
// view is dismissed by the DropTrigger on it, never by the presenter.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class coinDropOBJ : public vx::Component {
public:
    vx::Text* coin_value_text = nullptr;  // the amount, "X 25"
    vx::GameObject* coin_obj = nullptr;   // the coin view

    // Plays the coin sound, shows the view, adds `value` coins (held at the 32-bit limits), writes the
    // amount and refreshes the top bar.
    void coinDropGenerator(int value);

protected:
    void Awake() override;
};
