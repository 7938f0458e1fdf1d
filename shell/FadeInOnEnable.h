#pragma once
// Fades its object's canvas group in each time the object is shown (the side menu's footer comes in
// with the sheet behind it). The group is checked when the object first wakes.
#include "platform/scene/Component.h"

namespace vx {
class CanvasGroup;
}

class FadeInOnEnable : public vx::Component {
public:
    // Authoring: the wait before the fade and its length, in seconds.
    void Set(float delay, float duration) {
        delay_ = delay;
        duration_ = duration;
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    vx::CanvasGroup* group_ = nullptr;
    float delay_ = 0;
    float duration_ = 0.3f;
};
