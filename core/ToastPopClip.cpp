/*
 * Drives the toast's look from a clock: a "Pop" trigger stores the alpha and scale to start from
 * and resets the time, and each update works out the phase from the seconds passed. Apply then
 * turns phase, time and start values into the content's scale and alpha, so those must be set
 * before it runs. OnEnable uses Apply alone, to put an idle toast out of sight before any update.
 */
#include "core/ToastPopClip.h"

#include <algorithm>

#include "core/GameLog.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Graphic.h"

vx::GameObject* ToastPopClip::Content(vx::Animator& animator) {
    vx::GameObject* self = animator.gameObject();
    if (!self) return nullptr;
    vx::GameObject* first = self->child(0);
    return first ? first : self;
}

void ToastPopClip::OnEnable(vx::Animator& animator) {
    // A toast that has not popped yet (or has finished) starts out of sight.
    if (phase_ != Phase::Hidden) return;
    if (vx::GameObject* content = Content(animator)) Apply(*content, content->Get<vx::CanvasGroup>());
}

void ToastPopClip::Update(vx::Animator& animator, float dt) {
    vx::GameObject* content = Content(animator);
    if (!content) return;
    vx::CanvasGroup* group = content->Get<vx::CanvasGroup>();
    if (!group && !warnedNoGroup_) {
        warnedNoGroup_ = true;
        GameLogError("ToastPopClip: the toast content " + content->name() +
                     " has no CanvasGroup; only its scale moves");
    }

    if (animator.ConsumeTrigger("Pop")) {
        // Restart from the look the content has now, so a second message does not blink; a hidden
        // toast grows in from the small start scale.
        const float alpha = group ? group->alpha : (phase_ == Phase::Hidden ? 0.f : 1.f);
        fromAlpha_ = std::clamp(alpha, 0.f, 1.f);
        fromScale_ =
            (phase_ == Phase::Hidden || fromAlpha_ <= 0.f) ? kStartScale : content->rect().localScale.x;
        phase_ = Phase::GrowIn;
        t_ = 0;
    }
    if (phase_ == Phase::Hidden) return;

    t_ += std::max(dt, 0.f);
    // The limits are tested from the last to the first, so one long frame lands in the right phase
    // even if it skips some. At 2.3 s the phase is FadeOut, and alpha is 1 - 0.05 / 0.35, about
    // 0.86.
    if (t_ >= kGrowIn + kHold + kFadeOut)
        phase_ = Phase::Hidden;
    else if (t_ >= kGrowIn + kHold)
        phase_ = Phase::FadeOut;
    else if (t_ >= kGrowIn)
        phase_ = Phase::Hold;
    // This also runs on the frame that has just turned Hidden, which writes the final alpha of 0;
    // later hidden frames return above.
    Apply(*content, group);
}

void ToastPopClip::Apply(vx::GameObject& content, vx::CanvasGroup* group) {
    float scale = 1, alpha = 0;
    switch (phase_) {
        case Phase::GrowIn: {
            const float f = static_cast<float>(t_ / kGrowIn);
            // OutBack passes its target before settling, so the scale may briefly exceed 1; only
            // alpha is clamped.
            scale = fromScale_ + (1.f - fromScale_) * vx::Evaluate(vx::Ease::OutBack, f);
            alpha = fromAlpha_ + (1.f - fromAlpha_) * std::clamp(f, 0.f, 1.f);
            break;
        }
        case Phase::Hold:
            alpha = 1;
            break;
        case Phase::FadeOut: {
            const float f = static_cast<float>((t_ - kGrowIn - kHold) / kFadeOut);
            alpha = 1.f - std::clamp(f, 0.f, 1.f);
            break;
        }
        case Phase::Hidden:
            alpha = 0;
            scale = content.rect().localScale.x;  // out of sight: the scale does not matter
            break;
    }
    if (vx::MotionReduced() && phase_ != Phase::Hidden) scale = 1;  // it fades in place
    content.rect().localScale = {scale, scale, 1};
    if (group) {
        group->alpha = alpha;
        group->blocksRaycasts = false;
    }
}
