#pragma once
// The springy entrance of a reveal: each time its object is shown, `target` (the reveal's content)
// grows from `from` of its size to full size with an OutBack overshoot, after `delay`.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

class RevealPopIn : public vx::Component {
public:
    vx::GameObject* target = nullptr;
    float from = 0.55f;
    float duration = 0.25f;  // the game's pop-ins take 0.1 to 0.3 s
    float delay = 0;

    // Plays the entrance again from its start, after `wait` seconds (the box's burst covers the first
    // reveal meanwhile), over `length` seconds (`duration` when not given).
    void Replay(float wait, float length = -1);

protected:
    void OnEnable() override;

private:
    vx::TweenId tween_ = 0;
};
