#include "shell/RotationAnimation.h"

#include <cmath>

#include "core/GameLog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Motion.h"

void RotationAnimation::SetSpeed(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        GameLogError("RotationAnimation: a half turn needs a positive number of seconds, not " +
                     std::to_string(seconds) + "; it stays at " + std::to_string(speed));
        return;
    }
    speed = seconds;
}

void RotationAnimation::OnEnable() {
    if (vx::MotionReduced())
        StandStill();
    else
        Rotate();
}

void RotationAnimation::FrameUpdate(float) {
    if (vx::MotionReduced() == !turning_) return;
    if (turning_)
        StandStill();
    else
        Rotate();
}

void RotationAnimation::StandStill() {
    StopLoop();
    rect().localEuler = {0, 0, 0};
}

// A loop left running on a hidden picture would be joined by a second one at the next activation.
void RotationAnimation::OnDisable() {
    StopLoop();
}

void RotationAnimation::StopLoop() {
    vx::TweenManager& tweens = vx::Tweens(scene());
    tweens.Kill(reset_);
    tweens.Kill(turn_);
    reset_ = turn_ = 0;
    turning_ = false;
}

void RotationAnimation::Rotate() {
    StopLoop();
    turning_ = true;
    vx::TweenManager& tweens = vx::Tweens(scene());
    // Back to no rotation at once, then half a turn the short way (z 0 to 180), then again.
    reset_ = tweens.Rotate(gameObject(), {0, 0, 0}, 0).id();
    turn_ = tweens.Rotate(gameObject(), rotAngle, speed)
                .SetEase(vx::Ease::Linear)
                .OnComplete([this] { Rotate(); })
                .id();
}
