#pragma once
// A tappable button. A tap (press and release over the button) invokes onClick when the button is
// interactable and active. Looks: pressed (darker, 96% scale) while held; disabled (desaturated, 60%
// alpha) when not interactable; the renderer draws them on the button's subtree.
//
// In this header: Button, Slider.
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"

namespace vx {

class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;
    // Runs the click as a tap would: nothing when not interactable or not active and enabled.
    void Click();
    bool pressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }

private:
    bool pressed_ = false;
};

// A bar that shows a value between minValue and maxValue by the width of its fill object (the fill's
// right anchor is set from the normalised value by the layout pass). When not interactable the fill
// image takes disabledFillColor; otherwise fillColor.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    GameObject* fill = nullptr;
    Color fillColor = Color::White();
    Color disabledFillColor{0.75f, 0.75f, 0.75f, 1};
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (an empty or inverted range shows empty) and notifies when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

private:
    float value_ = 0;
};

}  // namespace vx
