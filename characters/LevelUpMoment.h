#pragma once
// The moment a skirmer levels up, on the info panel, half a second long: the level number pops to
// 140 % and springs back, the power-point bar drains from where it stood to empty and fills into the
// new level's share, a ring of light spreads from the level and fades, and a spray of sparks flies off.
// The upgrade itself is already paid and saved when it starts; the moment only shows it. The next press
// anywhere, the next upgrade or the panel closing ends it at once on the final picture, so it never
// holds a tap back. While motion is reduced there is no moment: the panel shows the final picture.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"

class LevelUpMoment : public vx::Component {
public:
    static constexpr float kSeconds = 0.5f;
    static constexpr float kPeakScale = 1.4f;

    LevelUpMoment() { wantsFrameUpdate_ = true; }

    vx::GameObject* level = nullptr;       // the level's box, popped
    vx::Slider* bar = nullptr;             // the power-point bar, drained and filled
    vx::Image* ring = nullptr;             // the ring of light (hidden between moments)
    vx::ParticleSystem* sparks = nullptr;  // emits only during a moment

    // Starts the moment; the bar goes from `fromShare` of its length (0..1) to `toShare`, the slider's
    // value and range as they stand now being the final picture. A moment still running ends first.
    void Play(float fromShare, float toShare);
    // Ends the moment on its final picture (nothing when none runs).
    void Finish();
    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }

    // The level's scale `t` seconds into the moment: up to kPeakScale in the first fifth, then
    // springing back to 1 by kSeconds.
    static float LevelScaleAt(float t);
    // The bar's share `t` seconds in: draining to empty over the first 40 %, then filling to `to`.
    static float BarShareAt(float t, float from, float to);

protected:
    void Awake() override;
    void OnDisable() override { Finish(); }
    void FrameUpdate(float dt) override;

private:
    void Apply(float t);

    bool playing_ = false;
    float elapsed_ = 0;
    float from_ = 0, to_ = 0;
    float finalValue_ = 0;
    bool finalInteractable_ = true;
    uint64_t presses_ = 0;  // the input's press count when the moment began
};
