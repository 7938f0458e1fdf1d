/*
 * Plays the level-up animation, each frame's picture being worked out from the elapsed time alone.
 * Play stores the two shares and the slider's final state, FrameUpdate advances the clock, and
 * Apply draws the level, bar, ring and sparks for that time. Every ending goes through Finish,
 * which puts the slider back as Play found it. The slider must therefore already hold its final
 * value and range when Play is called.
 */
#include "characters/LevelUpMoment.h"

#include <algorithm>

#include "core/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Motion.h"

namespace {

constexpr float kPopShare = 0.2f;    // of the moment, rising to the peak
constexpr float kDrainShare = 0.4f;  // of the moment, the bar emptying
constexpr float kSparkSeconds = 0.15f;
constexpr float kSparkRate = 120;  // a second: about 18 sparks
constexpr float kRingFrom = 0.5f, kRingTo = 1.9f, kRingAlpha = 0.85f;

// Without an engine the count stays 0, so no press is seen and the moment runs its full time.
uint64_t Presses() {
    vx::Engine* engine = vx::Engine::Current();
    return engine ? engine->events().pressCount() : 0;
}

}  // namespace

// The rise lasts 0.5 * 0.2 = 0.1 s: at 0.05 s OutQuad(0.5) is 0.75, giving 1 + 0.4 * 0.75 = 1.3.
float LevelUpMoment::LevelScaleAt(float t) {
    const float rise = kSeconds * kPopShare;
    if (t <= 0) return 1;
    if (t >= kSeconds) return 1;
    if (t < rise) return 1 + (kPeakScale - 1) * vx::Evaluate(vx::Ease::OutQuad, t / rise);
    // OutBack overshoots below 1 a little on the way back, which reads as a spring.
    const float back = vx::Evaluate(vx::Ease::OutBack, (t - rise) / (kSeconds - rise));
    return kPeakScale + (1 - kPeakScale) * back;
}

// The drain lasts 0.5 * 0.4 = 0.2 s: from a full bar, at 0.1 s InQuad(0.5) is 0.25, so 0.75 is
// left. Both parts meet at 0, so the bar does not jump between them.
float LevelUpMoment::BarShareAt(float t, float from, float to) {
    const float drain = kSeconds * kDrainShare;
    from = std::clamp(from, 0.f, 1.f);
    to = std::clamp(to, 0.f, 1.f);
    if (t <= 0) return from;
    if (t >= kSeconds) return to;
    if (t < drain) return from * (1 - vx::Evaluate(vx::Ease::InQuad, t / drain));
    return to * vx::Evaluate(vx::Ease::OutCubic, (t - drain) / (kSeconds - drain));
}

void LevelUpMoment::Awake() {
    CheckWiring(*this, "LevelUpMoment",
                {{level, "level (its box)"}, {bar, "bar"}, {ring, "ring"}, {sparks, "sparks"}});
    if (ring) ring->gameObject()->SetActive(false);
    if (sparks) sparks->emissionRate = 0;
}

void LevelUpMoment::Play(float fromShare, float toShare) {
    // Has to come before the slider is read below: in mid-moment it holds an animated value, which
    // would be saved as the final one.
    Finish();
    if (vx::MotionReduced()) return;  // the final picture, which the panel shows already
    playing_ = true;
    elapsed_ = 0;
    from_ = fromShare;
    to_ = toShare;
    if (bar) {
        finalValue_ = bar->value();
        finalInteractable_ = bar->interactable;
        bar->interactable = true;  // the plain fill while it moves; gold again if it ends full
    }
    if (ring) ring->gameObject()->SetActive(true);
    if (sparks) {
        sparks->Clear();
        sparks->emissionRate = kSparkRate;
    }
    presses_ = Presses();  // the tap that paid the upgrade is behind us
    Apply(0);
}

void LevelUpMoment::Finish() {
    if (!playing_) return;
    playing_ = false;
    // Brings the level back to scale 1 and the ring to alpha 0; the slider then gets its saved
    // value, so rounding in the share cannot leave it slightly off.
    Apply(kSeconds);
    if (bar) {
        bar->SetValueWithoutNotify(finalValue_);
        bar->interactable = finalInteractable_;
    }
    if (ring) ring->gameObject()->SetActive(false);
    if (sparks) {
        sparks->emissionRate = 0;
        sparks->Clear();
    }
}

void LevelUpMoment::FrameUpdate(float dt) {
    if (!playing_) return;
    if (Presses() != presses_) {
        Finish();
        return;
    }
    elapsed_ += dt;
    if (elapsed_ >= kSeconds) {
        Finish();
        return;
    }
    Apply(elapsed_);
}

void LevelUpMoment::Apply(float t) {
    if (level) {
        const float s = LevelScaleAt(t);
        level->rect().localScale = {s, s, 1};
    }
    if (bar) {
        const float range = bar->maxValue - bar->minValue;
        bar->SetValueWithoutNotify(bar->minValue + range * BarShareAt(t, from_, to_));
    }
    const float share = std::clamp(t / kSeconds, 0.f, 1.f);
    if (ring) {
        const float s = kRingFrom + (kRingTo - kRingFrom) * vx::Evaluate(vx::Ease::OutCubic, share);
        ring->gameObject()->rect().localScale = {s, s, 1};
        ring->color.a = kRingAlpha * (1 - vx::Evaluate(vx::Ease::InQuad, share));
    }
    if (sparks && t >= kSparkSeconds) sparks->emissionRate = 0;
}
