#pragma once
// Turns a picture endlessly: from each activation, half a turn (z 0 to 180 degrees, linear) every
// `speed` seconds, jumping back to 0 at each restart (seamless for pictures that look the same after a
// half turn). Deactivation stops the loop, so each activation runs exactly one. While motion is reduced
// the picture stands still at no rotation; the loop starts again when motion is allowed again.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/tween/Tween.h"

class RotationAnimation : public vx::Component {
public:
    RotationAnimation() { wantsFrameUpdate_ = true; }
    // Authoring: seconds for one half turn (1 when not set). Refuses (with a log line) anything that is
    // not a positive finite number.
    void SetSpeed(float seconds);
    float speedValue() const { return speed; }
    vx::Vec3 target() const { return rotAngle; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FrameUpdate(float) override;  // follows the reduce-motion switch

private:
    void Rotate();
    void StopLoop();
    void StandStill();
    vx::Vec3 rotAngle{0, 0, 180};
    float speed = 1;
    vx::TweenId reset_ = 0, turn_ = 0;
    bool turning_ = false;
};
