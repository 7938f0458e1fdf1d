/*
 * Pins down the easing functions and the keyed curves that shape a value over time. Easings are
 * checked in three ways: exact ends, hand-computed values inside, and properties that hold over a
 * sweep, such as mirroring and range. Curves are checked against cubic Hermite results that can be
 * worked out by hand, then with unsorted, coinciding, missing and non-finite keys. Both must give
 * a finite answer for input outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Services.h"
#include "platform/tween/Ease.h"

namespace vx {
namespace {

std::vector<Ease> AllEasings() {
    std::vector<Ease> all;
    // Relies on the enumerators being consecutive, with Linear first and InOutBounce last. An
    // easing added after InOutBounce would not be covered until this bound moves.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(Ease, EveryEasingIsPinnedAtItsEndsAndClampsItsInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Ease e : AllEasings()) {
        SCOPED_TRACE(EaseName(e));
        // Exact equality, although some formulas only come close: 2^(10(t - 1)) for InExpo is
        // about 0.00098 at 0. The ends therefore need their own handling, and the 0.01 tolerance
        // further down leaves room for that small gap.
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 7), 1.0f);
        // Comparisons with NaN are false, so clamping with a plain t < 0 and t > 1 would let it
        // through to the curve.
        EXPECT_EQ(Evaluate(e, nan), 0.0f);
        EXPECT_EQ(Evaluate(e, -std::numeric_limits<float>::infinity()), 0.0f);
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::infinity()), 1.0f);
        // The pinned ends are where the curve goes anyway: no jump just inside them.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    std::set<std::string> seen;
    for (Ease e : AllEasings()) {
        const std::string name = EaseName(e);
        // insert reports false for a name already in the set, so two easings sharing one would be
        // caught here.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        Ease back = Ease::Linear;
        ASSERT_TRUE(EaseFromName(name.c_str(), back)) << name;
        EXPECT_EQ(back, e) << name;
    }
    EXPECT_EQ(std::string(EaseName(Ease::OutBack)), "OutBack");
    // Starts as something other than Linear, the first enumerator, so that a failed lookup which
    // resets its output would be noticed.
    Ease untouched = Ease::InBounce;
    EXPECT_FALSE(EaseFromName("outback", untouched));  // names are case-sensitive
    EXPECT_FALSE(EaseFromName("", untouched));
    EXPECT_FALSE(EaseFromName("OutBack ", untouched));
    EXPECT_FALSE(EaseFromName(nullptr, untouched));
    EXPECT_EQ(untouched, Ease::InBounce);
}

TEST(Ease, PinnedMidValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutBounce is sampled in each of its arcs, which meet at 1/2.75, 2/2.75 and 2.5/2.75: 0.5
    // lies in the second, 0.8 in the third and 0.95 in the fourth. Most in-out values at 0.25 are
    // half the in value at 0.5, as with InOutBounce: 0.234375 / 2. InOutElastic is not: half of
    // InElastic would be -0.0078125, so it needs a formula of its own.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1 - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first landing
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, InEasingsMirrorTheirOutEasingsAndInOutEasingsAreSymmetric) {
    const std::pair<Ease, Ease> mirrors[] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InExpo, Ease::OutExpo},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic,   Ease::InOutQuart,
                          Ease::InOutExpo, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        // An in easing is its out easing turned by half a turn: InQuad at 0.3 is 0.09, and OutQuad
        // at 0.7 is 0.91.
        for (auto [in, out] : mirrors)
            EXPECT_NEAR(Evaluate(in, t), 1 - Evaluate(out, 1 - t), 1e-5f) << EaseName(in) << " at " << t;
        // Symmetry alone would allow a jump at 0.5, say from 0.3 just before to 0.7 just after,
        // and the two would still add up to 1. That is why the middle gets a check of its own
        // below.
        for (Ease e : inOut)
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-5f) << EaseName(e) << " at " << t;
    }
    // The two halves of each in-out easing meet in the middle.
    for (Ease e : inOut) EXPECT_NEAR(Evaluate(e, 0.4999f), Evaluate(e, 0.5001f), 0.01f) << EaseName(e);
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange) {
    // Samples the easing at 1001 points and returns ((lowest, highest), time of the highest). Both
    // extremes start at 0, so a lowest of 0 means that no sample was negative.
    auto extremes = [](Ease e) {
        float lo = 0, hi = 0;
        float hiAt = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float t = i / 1000.0f;
            const float v = Evaluate(e, t);
            if (v < lo) lo = v;
            // Strictly greater, so `hiAt` is the first time the peak is reached.
            if (v > hi) {
                hi = v;
                hiAt = t;
            }
        }
        return std::make_pair(std::make_pair(lo, hi), hiAt);
    };
    const auto outBack = extremes(Ease::OutBack);
    EXPECT_GT(outBack.first.second, 1.05f);  // about 1.1 at its peak
    // OutBack peaks near t = 0.58. Without this check a curve that ended above 1 could pass as an
    // overshoot.
    EXPECT_LT(outBack.second, 0.9f);         // and the peak comes before the end
    EXPECT_LT(extremes(Ease::InBack).first.first, -0.05f);
    EXPECT_GT(extremes(Ease::OutElastic).first.second, 1.0f);
    // OutBounce belongs here although it bounces: its arcs touch 1 and turn back below it.
    for (Ease e :
         {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutSine, Ease::OutExpo, Ease::OutBounce}) {
        const auto ex = extremes(e);
        EXPECT_GE(ex.first.first, 0.0f) << EaseName(e);
        EXPECT_LE(ex.first.second, 1.0f) << EaseName(e);
    }
}

TEST(Curve, LinearAndEaseInOutPresets) {
    const Curve linear = Curve::Linear();
    const Curve smooth = Curve::EaseInOut();
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f) << t;
        EXPECT_NEAR(smooth.Evaluate(t), t * t * (3 - 2 * t), 1e-6f) << t;  // flat tangents: smoothstep
    }
    // The same formula in plain numbers: 0.0625 * 2.5.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(Curve, HoldsTheEndValuesOutsideItsKeys) {
    // A key is given as time, value and two slopes. With flat slopes the middle of the segment is
    // the average of its ends, so 0.5 gives (5 - 3) / 2 = 1.
    const Curve c({{0.2f, 5, 0, 0}, {0.8f, -3, 0, 0}});
    EXPECT_EQ(c.Evaluate(0), 5);
    EXPECT_EQ(c.Evaluate(-10), 5);
    EXPECT_EQ(c.Evaluate(0.2f), 5);
    EXPECT_EQ(c.Evaluate(0.8f), -3);
    EXPECT_EQ(c.Evaluate(1), -3);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), -3);
    EXPECT_NEAR(c.Evaluate(0.5f), 1, 1e-5f);

    // With one key there is no segment, so its slopes of 1 must not tilt the result.
    const Curve single({{0.5f, 2, 1, 1}});
    EXPECT_EQ(single.Evaluate(0), 2);
    EXPECT_EQ(single.Evaluate(1), 2);
}

TEST(Curve, TangentsAreScaledByTheSegmentLength) {
    // Slope 1 on both ends of a segment two units long is a straight line; unscaled tangents would sag.
    const Curve c({{0, 0, 1, 1}, {2, 2, 1, 1}});
    // A quarter of the way along, the end values give 0.3125 and the slopes 0.09375. Multiplied by
    // the segment length of 2 the slopes give 0.1875, which makes 0.5; left unscaled, the sum
    // would be 0.40625.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.5f), 1.5f, 1e-6f);
}

TEST(Curve, KeysAreSortedAndEachSegmentUsesItsOwnKeys) {
    // Given out of order on purpose: looking up a segment by time needs ascending keys.
    const Curve unsorted({{1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 1, 0, 0}});
    ASSERT_EQ(unsorted.keys().size(), 3u);
    EXPECT_EQ(unsorted.keys()[0].time, 0);
    EXPECT_EQ(unsorted.keys()[1].time, 0.5f);
    EXPECT_EQ(unsorted.keys()[2].time, 1);
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 1, 1e-6f);
    EXPECT_NEAR(unsorted.Evaluate(0.25f), 0.5f, 1e-6f);  // smoothstep up
    EXPECT_NEAR(unsorted.Evaluate(0.75f), 0.5f, 1e-6f);  // and down again
    // A quarter into the falling segment from 0.5 to 1, so the position must be measured from that
    // segment's own start.
    EXPECT_NEAR(unsorted.Evaluate(0.625f), 1 - 0.15625f, 1e-6f);

    // Two keys at one time: a step, evaluated without dividing by zero.
    const Curve step({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.4f), 0);
    EXPECT_EQ(step.Evaluate(0.6f), 1);
    // Which side of the step wins at exactly 0.5 is left open. Only a finite result is required,
    // since the segment has no length to divide by.
    EXPECT_TRUE(std::isfinite(step.Evaluate(0.5f)));
}

TEST(Curve, EmptyCurveIsTheIdentityOnTheUnitRange) {
    const Curve c;
    EXPECT_TRUE(c.empty());
    // With no keys the input comes straight back, clamped to 0 to 1; NaN becomes 0, as it does for
    // the easings.
    EXPECT_EQ(c.Evaluate(0.3f), 0.3f);
    EXPECT_EQ(c.Evaluate(-1), 0);
    EXPECT_EQ(c.Evaluate(2), 1);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Curve, KeysWithNonFiniteNumbersAreDroppedAndLogged) {
    // Must exist before the curve is built: the constructor is handed no log, yet its message is
    // expected in this one.
    TestServices services;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first key has a bad time and the third a bad slope. What remains is (0, 0) and (1, 1)
    // with slopes of 1, a straight line, so 0.5 maps to 0.5.
    const Curve c(
        {{nan, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, std::numeric_limits<float>::infinity()}, {1, 1, 1, 1}});
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    // One message for the whole curve, giving the number of dropped keys, instead of one for each
    // key.
    ASSERT_EQ(services.log.Errors().size(), 1u);
    EXPECT_NE(services.log.Errors()[0].find("2"), std::string::npos);
}

}  // namespace
}  // namespace vx
