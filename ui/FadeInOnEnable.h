#pragma once
// Fades its object's canvas group in each time the object is shown (the side menu's footer comes in
// with the sheet behind it).
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

class FadeInOnEnable : public vx::Component {
public:
    void Set(float delay, float duration) {
        delay_ = delay;
        duration_ = duration;
    }

protected:
    void OnEnable() override {
        auto* group = gameObject()->Get<vx::CanvasGroup>();
        if (!group) return;
        group->alpha = 0;
        scene().tweens().Fade(group, 1, duration_).SetDelay(delay_);
    }

private:
    float delay_ = 0;
    float duration_ = 0.3f;
};
