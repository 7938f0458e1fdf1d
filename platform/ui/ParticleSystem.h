#pragma once
// A 2D particle emitter: sprites born inside the object's rectangle, drifting, turning and fading out.
// The simulation is deterministic (its own seeded generator) so screenshots and tests repeat. While
// motion is reduced (platform/tween/Motion.h) it shows no particles.
// The object's local scale scales the whole effect.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace vx {

// A particle's opacity: the start alpha, faded in over `fadeIn` seconds and out over the last 30% of
// its life. The renderer draws particles with it.
constexpr float kParticleFadeOutShare = 0.3f;
float ParticleAlphaAt(float startAlpha, float fadeIn, float age, float life);

class ParticleSystem : public Component {
public:
    ParticleSystem() { wantsFrameUpdate_ = true; }
    // Texture-sheet sprites; each particle takes one of them (entry 0 when there is one).
    std::vector<std::string> textureSheetSprites{"particle_sparkle"};
    float emissionRate = 6;  // particles a second
    int maxParticles = 60;
    float lifetimeMin = 3, lifetimeMax = 6;
    float sizeMin = 24, sizeMax = 56;                  // canvas units
    Vec2 velocityMin{-20, -60}, velocityMax{20, -20};  // units a second (y down: negative rises)
    float spinMin = -45, spinMax = 45;                 // degrees a second
    Color startColor{1, 1, 1, 0.8f};
    float fadeIn = 0.5f;  // seconds to reach full alpha
    bool prewarm = true;  // start as if it had run for a full lifetime
    uint32_t seed = 12345;

    struct Particle {
        Vec2 pos;  // local, relative to the object's rectangle origin
        Vec2 vel;
        float size, age, life, angle, spin;
        int sprite;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    void Clear() { particles_.clear(); }
    void Simulate(float dt);  // steps the system (FrameUpdate calls it)
    // A particle's opacity: startColor's alpha, faded in over fadeIn and out over the same time at the end.
    float Alpha(const Particle& p) const;

protected:
    void OnEnable() override;
    void FrameUpdate(float dt) override { Simulate(dt); }

private:
    float Rand01();
    void Emit();
    std::vector<Particle> particles_;
    float emitAccum_ = 0;
    uint64_t rng_ = 0;
    bool warmed_ = false;  // the first enable has happened
    bool seeded_ = false;
    bool prewarmPending_ = false;  // run at the first step, once the layout has given the rectangle
    bool stilled_ = false;         // emptied while motion was reduced
};

}  // namespace vx
