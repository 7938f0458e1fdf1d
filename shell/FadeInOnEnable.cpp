/*
 * Restarts a fade from transparent to opaque at each enabling, on the group found in Awake.
 */
#include "shell/FadeInOnEnable.h"

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

void FadeInOnEnable::Awake() {
    group_ = gameObject()->Get<vx::CanvasGroup>();
    CheckWiring(*this, "FadeInOnEnable", {{group_, "CanvasGroup on its object"}});
}

void FadeInOnEnable::OnEnable() {
    if (!group_) return;
    // Set before the delay, so the object stays invisible while it waits.
    group_->alpha = 0;
    vx::Tweens(scene()).Fade(group_, 1, duration_).SetDelay(delay_);
}
