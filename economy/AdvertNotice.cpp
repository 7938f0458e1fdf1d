/*
 * Runs a self-dismissing banner from one clock, the seconds since its object was enabled; each
 * frame advances it and Apply derives scale and alpha from it.
 */
#include "economy/AdvertNotice.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Graphic.h"

void AdvertNotice::OnEnable() {
    shownFor_ = 0;
    Apply();
}

void AdvertNotice::FrameUpdate(float dt) {
    shownFor_ += dt;
    if (shownFor_ >= seconds) {
        gameObject()->SetActive(false);
        return;
    }
    Apply();
}

void AdvertNotice::Apply() {
    const float pop = vx::Evaluate(vx::Ease::OutBack, std::clamp(shownFor_ / kPopIn, 0.f, 1.f));
    const float s = vx::MotionReduced() ? 1.f : 0.8f + 0.2f * pop;  // no pop while motion is reduced
    gameObject()->rect().localScale = {s, s, 1};
    if (auto* group = gameObject()->Get<vx::CanvasGroup>()) {
        // The smaller ramp wins: with seconds at 8, alpha is 0.5 at 0.1 s and again at 7.85 s.
        group->alpha = std::clamp(std::min(shownFor_ / kPopIn, (seconds - shownFor_) / kFadeOut), 0.f, 1.f);
        group->blocksRaycasts = false;
    }
}
