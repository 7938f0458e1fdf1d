/*
 * Steps a particle system by hand and checks its list of live particles: repeatability by seed,
 * birth ranges, the count, prewarming and alpha. The tests that step it use a fixture that puts
 * the component on a 400 by 200 object in a small scene, and they change its public settings
 * between steps. The alpha test needs no scene and passes its own particle to a bare system.
 */
#include <cmath>
#include <limits>

#include "platform/ui/ParticleSystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace vx;
using vxtest::UiScene;

namespace {

struct Emitter {
    // Seed, prewarm and sprites are set before Live(), so they are in place when Awake and
    // OnEnable run. Settings that a test changes later take effect from the steps that follow.
    explicit Emitter(uint32_t seed, bool prewarm = false) {
        GameObject* obj = ui.Box("particles", {100, 100, 400, 200});
        ps = obj->Add<ParticleSystem>();
        ps->seed = seed;
        ps->prewarm = prewarm;
        ps->textureSheetSprites = {"a", "b", "c"};
        ui.Live();
    }
    // Rounding in the float sum can add a step: 0.5 s in steps of 0.05 is ten steps, perhaps
    // eleven.
    void Run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds; t += step) ps->Simulate(step);
    }
    UiScene ui;
    ParticleSystem* ps = nullptr;
};

// Compares floats exactly and index by index, so it holds only when both systems did the same
// arithmetic in the same order.
bool SameParticles(const ParticleSystem& a, const ParticleSystem& b) {
    if (a.particles().size() != b.particles().size()) return false;
    for (size_t i = 0; i < a.particles().size(); ++i) {
        const auto &p = a.particles()[i], &q = b.particles()[i];
        if (p.pos != q.pos || p.vel != q.vel || p.size != q.size || p.age != q.age || p.life != q.life ||
            p.angle != q.angle || p.spin != q.spin || p.sprite != q.sprite)
            return false;
    }
    return true;
}

TEST(ParticleSystem, OneSeedGivesTheSameParticles) {
    Emitter a(7), b(7), c(8);
    a.Run(4);
    b.Run(4);
    c.Run(4);
    // Two empty lists would compare equal, so the seed check means something only once particles
    // exist.
    ASSERT_FALSE(a.ps->particles().empty());
    EXPECT_TRUE(SameParticles(*a.ps, *b.ps));
    EXPECT_FALSE(SameParticles(*a.ps, *c.ps));
}

TEST(ParticleSystem, ParticlesAreBornInsideTheRectangleWithinTheirRanges) {
    Emitter e(3);
    // With no velocity, the positions read two seconds later can stand for the places of birth.
    e.ps->velocityMin = e.ps->velocityMax = {0, 0};
    e.ps->emissionRate = 50;
    e.ps->maxParticles = 500;
    e.Run(2);
    ASSERT_GT(e.ps->particles().size(), 50u);
    bool spritesVary = false;
    for (const auto& p : e.ps->particles()) {
        EXPECT_GE(p.pos.x, 0);
        EXPECT_LT(p.pos.x, 400);
        EXPECT_GE(p.pos.y, 0);
        EXPECT_LT(p.pos.y, 200);
        EXPECT_GE(p.size, e.ps->sizeMin);
        EXPECT_LE(p.size, e.ps->sizeMax);
        EXPECT_GE(p.life, e.ps->lifetimeMin);
        EXPECT_LE(p.life, e.ps->lifetimeMax);
        EXPECT_GE(p.angle, 0);
        EXPECT_LT(p.angle, 360);
        EXPECT_GE(p.sprite, 0);
        EXPECT_LT(p.sprite, 3);
        spritesVary |= p.sprite != e.ps->particles().front().sprite;
    }
    EXPECT_TRUE(spritesVary);
}

TEST(ParticleSystem, CountFollowsTheRateAndLifetimeAndNeverExceedsTheMaximum) {
    Emitter e(11);
    e.ps->emissionRate = 10;
    e.ps->lifetimeMin = e.ps->lifetimeMax = 1;
    e.ps->maxParticles = 1000;
    e.Run(0.5f, 0.05f);
    EXPECT_NEAR(static_cast<double>(e.ps->particles().size()), 5, 1);
    e.Run(3, 0.05f);  // steady state: a second's worth alive
    EXPECT_NEAR(static_cast<double>(e.ps->particles().size()), 10, 1);
    for (const auto& p : e.ps->particles()) EXPECT_LT(p.age, p.life);

    // 1e30 a second over 0.1 s asks for about 1e29 births, more than a 64-bit integer holds, yet
    // the step must end with exactly 40.
    e.ps->emissionRate = 1e30f;
    e.ps->maxParticles = 40;
    e.ps->Simulate(0.1f);
    EXPECT_EQ(e.ps->particles().size(), 40u);
    e.ps->Simulate(1e9f);  // a long stall ages everything out and refills up to the cap
    EXPECT_LE(e.ps->particles().size(), 40u);
    e.ps->maxParticles = 5;  // lowering the cap trims at the next step
    e.ps->Simulate(0.01f);
    EXPECT_LE(e.ps->particles().size(), 5u);
    // A negative cap acts as zero and empties the list.
    e.ps->maxParticles = -1;
    e.ps->Simulate(0.01f);
    EXPECT_TRUE(e.ps->particles().empty());
}

TEST(ParticleSystem, PrewarmStartsFullAndNonsenseStepsAreIgnored) {
    Emitter warm(5, true), cold(5, false);
    warm.ps->Simulate(1.0f / 60);
    cold.ps->Simulate(1.0f / 60);
    // A lifetime of emission at 6 a second, at least the shortest lifetime's worth still alive.
    EXPECT_GE(warm.ps->particles().size(), 15u);
    // One step at 6 a second earns a tenth of a particle.
    EXPECT_LE(cold.ps->particles().size(), 1u);

    size_t before = warm.ps->particles().size();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float dt : {nan, -1.0f, 0.0f, std::numeric_limits<float>::infinity()}) warm.ps->Simulate(dt);
    EXPECT_EQ(warm.ps->particles().size(), before);
    for (const auto& p : warm.ps->particles()) EXPECT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.age));

    // Re-enabling does not prewarm again.
    warm.ps->gameObject()->SetActive(false);
    // Once the list is empty, a second prewarm would show up as 15 or more particles after the
    // next step.
    warm.ps->Clear();
    warm.ps->gameObject()->SetActive(true);
    warm.ps->Simulate(1.0f / 60);
    EXPECT_LE(warm.ps->particles().size(), 1u);
}

TEST(ParticleSystem, AlphaFadesInOverFadeInAndOutOverTheLastThirtyPercentOfLife) {
    ParticleSystem ps;
    ps.startColor.a = 0.8f;
    ps.fadeIn = 0.5f;
    ParticleSystem::Particle p{};
    p.life = 4;
    // At age 0.25 half of the 0.5 s fade-in has passed, so alpha is 0.8 * 0.5 = 0.4. The fade-out
    // covers the last 1.2 of 4 s, from 2.8; at 3.4 half of it is left, which gives 0.4 again.
    const std::pair<float, float> ageToAlpha[] = {{0, 0},    {0.25f, 0.4f}, {0.5f, 0.8f},
                                                  {2, 0.8f}, {3.4f, 0.4f},  {4, 0}};
    for (auto [age, alpha] : ageToAlpha) {
        p.age = age;
        EXPECT_FLOAT_EQ(ps.Alpha(p), alpha) << age;
    }
}

}  // namespace
