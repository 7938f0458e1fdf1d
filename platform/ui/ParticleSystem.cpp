/*
 * Simulates a 2D particle emitter, one Simulate call per frame. OnEnable only requests the
 * prewarm; the next Simulate with motion allowed runs it by calling itself in fixed steps, then
 * ages, culls and emits for its own step. All randomness comes from one seeded generator, so the
 * order of draws in Emit is part of what a seed produces. Opacity is not stored but worked out
 * from age and life on request.
 */
#include "platform/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/tween/Motion.h"

namespace vx {

namespace {
constexpr float kPrewarmStep = 1.0f / 30;
constexpr int kMaxPrewarmSteps = 30 * 120;  // two minutes of simulated time at most
constexpr float kMaxStep = 1.0f;            // a long stall is aged as one second
constexpr size_t kMaxParticlesEver = 10000;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float Finite(float v, float fallback = 0) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// splitmix64: a small, well-mixed generator of our own; one seed gives the same particles everywhere.
float ParticleSystem::Rand01() {
    // Seeding waits for the first draw, so a seed set after construction still counts; changing it
    // later, or calling Clear, does not restart the sequence.
    if (!seeded_) {
        rng_ = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) * 0xD1B54A32D192ED03ull);
        seeded_ = true;
    }
    rng_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = rng_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);  // 24 bits: [0, 1)
}

void ParticleSystem::Emit() {
    Particle p{};
    Vec2 area = rect().Size();
    // Braced lists evaluate left to right, which fixes the order of the draws; adding or moving
    // one changes the particles of every seed.
    p.pos = {Rand01() * Finite(area.x), Rand01() * Finite(area.y)};
    p.vel = {Lerp(Finite(velocityMin.x), Finite(velocityMax.x), Rand01()),
             Lerp(Finite(velocityMin.y), Finite(velocityMax.y), Rand01())};
    p.size = std::max(0.0f, Lerp(Finite(sizeMin), Finite(sizeMax), Rand01()));
    p.life = Lerp(Finite(lifetimeMin), Finite(lifetimeMax), Rand01());
    p.age = 0;
    p.angle = Rand01() * 360;
    p.spin = Lerp(Finite(spinMin), Finite(spinMax), Rand01());
    size_t n = textureSheetSprites.size();
    float pick = Rand01();
    // With 4 sprites a pick of 0.6 gives 2.4, so index 2.
    p.sprite =
        n > 1 ? static_cast<int>(std::min<size_t>(static_cast<size_t>(pick * static_cast<float>(n)), n - 1))
              : 0;
    particles_.push_back(p);
}

void ParticleSystem::OnEnable() {
    if (warmed_) return;
    warmed_ = true;
    prewarmPending_ = prewarm;
}

void ParticleSystem::Simulate(float dt) {
    if (MotionReduced()) {
        // Nothing drifts while motion is reduced; the system fills again, as if it had run all along,
        // once motion is allowed again.
        particles_.clear();
        emitAccum_ = 0;
        stilled_ = true;
        return;
    }
    if (stilled_) {
        stilled_ = false;
        prewarmPending_ = prewarm;
    }
    if (prewarmPending_) {
        // Cleared before the loop, or the nested Simulate calls would prewarm again without end. A
        // longest life of 6 seconds takes 180 steps.
        prewarmPending_ = false;
        float life = Finite(std::max(lifetimeMin, lifetimeMax));
        int steps = life > 0 ? static_cast<int>(std::min(std::ceil(life / kPrewarmStep),
                                                         static_cast<float>(kMaxPrewarmSteps)))
                             : 0;
        for (int i = 0; i < steps; ++i) Simulate(kPrewarmStep);
    }
    // Tested after the prewarm, so even a step of zero fills a waiting system.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    dt = std::min(dt, kMaxStep);

    for (Particle& p : particles_) {
        p.age += dt;
        p.pos = p.pos + p.vel * dt;
        p.angle = std::fmod(p.angle + p.spin * dt, 360.0f);
        if (p.angle < 0) p.angle += 360;
    }
    std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.life); });

    size_t cap =
        maxParticles > 0 ? std::min<size_t>(static_cast<size_t>(maxParticles), kMaxParticlesEver) : 0;
    // Emit appends, so the front holds the oldest particles; they go first when maxParticles has
    // been lowered.
    if (particles_.size() > cap)
        particles_.erase(particles_.begin(), particles_.end() - static_cast<std::ptrdiff_t>(cap));
    float rate = Finite(emissionRate);
    if (rate <= 0) {
        emitAccum_ = 0;
        return;
    }
    // At 6 particles a second a step of 1/30 adds 0.2, so about every fifth step emits one.
    emitAccum_ += rate * dt;
    while (emitAccum_ >= 1 && particles_.size() < cap) {
        Emit();
        emitAccum_ -= 1;
    }
    // While full, keep at most one particle owed so the emitter does not burst when room comes.
    emitAccum_ = std::min(emitAccum_, 1.0f);
}

float ParticleAlphaAt(float startAlpha, float fadeIn, float age, float life) {
    if (!std::isfinite(startAlpha) || !std::isfinite(age) || !std::isfinite(life) || !(life > 0)) return 0;
    float in = 1;
    if (std::isfinite(fadeIn) && fadeIn > 0) in = std::clamp(age / fadeIn, 0.0f, 1.0f);
    // With a life of 4 the fade-out takes the last 1.2 seconds: at age 3.4 the remaining 0.6 gives
    // 0.5.
    const float out = std::clamp((life - age) / (kParticleFadeOutShare * life), 0.0f, 1.0f);
    return std::clamp(startAlpha, 0.0f, 1.0f) * in * out;
}

float ParticleSystem::Alpha(const Particle& p) const {
    return ParticleAlphaAt(startColor.a, fadeIn, p.age, p.life);
}

}  // namespace vx
