/*
 * Plays a pop-in by setting the target's scale small at once and tweening it to full size, with
 * one stored id for the running tween.
 */
#include "boxes/RevealPopIn.h"

#include "platform/scene/Scene.h"

void RevealPopIn::OnEnable() {
    Replay(delay);
}

void RevealPopIn::Replay(float wait, float length) {
    if (!target) return;
    // A replay may come before the last tween ends, and both would drive the same scale.
    if (tween_) vx::Tweens(scene()).Kill(tween_);
    target->rect().localScale = {from, from, 1};
    tween_ = vx::Tweens(scene())
                 .Scale(target, {1, 1, 1}, length > 0 ? length : duration)
                 .SetDelay(wait)
                 .SetEase(vx::Ease::OutBack)
                 .OnComplete([this] { tween_ = 0; })
                 .id();
}
