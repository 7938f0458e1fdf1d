#pragma once
// Turns a picture endlessly: from each activation, half a turn (z 0 to 180 degrees, linear) every
// `speed` seconds, jumping back to 0 at each restart (seamless for pictures that look the same after a
// half turn). Deactivation stops the loop, so each activation runs exactly one.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/tween/Tween.h"

class RotationAnimation : public vx::Component {
public:
    // Authoring: seconds for one half turn (1 when not set). Refuses (with a log line) anything that is
    // not a positive finite number.
    void SetSpeed(float seconds);
    float speedValue() const { return speed; }
    vx::Vec3 target() const { return rotAngle; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rotate();
    void StopLoop();
    vx::Vec3 rotAngle{0, 0, 180};
    float speed = 1;
    vx::TweenId reset_ = 0, turn_ = 0;
};
