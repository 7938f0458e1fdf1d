/*
 * Animates a bonus badge from the bool "play": while it is off an idle clock runs on, and once it
 * is on a claim clock runs up to kClaimSeconds and stays there. Update computes each pose from
 * those clocks instead of adding to the last one.
 */
#include "economy/BonusClaimClip.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Motion.h"

namespace {
void Scale(vx::GameObject* obj, float s) {
    if (obj) obj->rect().localScale = {s, s, 1};
}
}  // namespace

void BonusClaimClip::OnEnable(vx::Animator& animator) {
    if (!animator.GetBool("play") && mark) mark->SetActive(false);
}

void BonusClaimClip::Update(vx::Animator& animator, float dt) {
    // While motion is reduced the idle row stands still and a claim shows its claimed look at once.
    const bool still = vx::MotionReduced();
    if (!animator.GetBool("play")) {
        if (still) {
            if (ray) ray->rect().localEuler.z = 0;
            Scale(badge, 1);
            return;
        }
        idleT_ += dt;
        if (ray) ray->rect().localEuler.z = std::fmod(idleT_ * 30.f, 360.f);
        Scale(badge, 1 + 0.05f * std::sin(idleT_ * 3.f));
        return;
    }
    if (claimT_ >= kClaimSeconds) return;  // resting in the claimed look
    // Capped so that t ends at exactly 1, the value on which the badge and ray are switched off
    // below.
    claimT_ = still ? kClaimSeconds : std::min(kClaimSeconds, claimT_ + dt);
    const float t = claimT_ / kClaimSeconds;
    if (badge) {
        badge->rect().localEuler.z = 360 * vx::Evaluate(vx::Ease::InQuad, t);
        // Grows towards 1.3 until t = 0.3, then shrinks evenly to 0: at t = 0.65 the scale is 1.3
        // * 0.5 = 0.65.
        Scale(badge, t < 0.3f ? 1 + t : std::max(0.f, 1.3f * (1 - (t - 0.3f) / 0.7f)));
        if (t >= 1) badge->SetActive(false);
    }
    if (ray) {
        Scale(ray, std::max(0.f, 1 - t));
        if (t >= 1) ray->SetActive(false);
    }
    if (caption) caption->SetActive(false);
    if (mark) {
        mark->SetActive(true);
        Scale(mark, vx::Evaluate(vx::Ease::OutBack, std::clamp((t - 0.3f) / 0.7f, 0.f, 1.f)));
    }
}
