/*
 * Turns an elapsed fraction into a progress value, either through a named formula or through a
 * curve of keys. The free Evaluate clamps its input and settles both ends itself, then hands what
 * lies between to Shape, which computes in double. EaseName and EaseFromName search one table, so
 * a name given by the first is read back by the second. A Curve filters and sorts its keys once,
 * on construction, and its own Evaluate depends on that order for a binary search.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace vx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;             // overshoot of the back easings
constexpr double kBackInOut = kBack * 1.525;  // the in-out back easing overshoots a little more

// Four parabolas of equal steepness, each shifted along t and raised. They meet at height 1 when t
// is 1/2.75, 2/2.75 and 2.5/2.75 (about 0.364, 0.727 and 0.909). The added constants are the low
// points between hits: 0.75, 0.9375, 0.984375.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// t is strictly inside (0, 1) here; the ends are pinned by Evaluate.
double Shape(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Both halves must give 0.5 at the middle or the motion would jump: 2 * 0.25 on the
            // left, 1 - 1/2 on the right. The other in-out cases join the same way.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InExpo:
            // Starts from 2^-10, about 0.001, and not from 0, so the exact 0 at the start comes
            // from Evaluate. OutExpo likewise ends about 0.001 short of 1.
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; at t = 0.5 it is about
            // -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const double c = kBackInOut;
            if (t < 0.5) return (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2;
            return (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic: {
            const double c = 2 * kPi / 3;
            // The phase offset puts the sine at a peak when t = 1: (10 - 10.75) * c is -pi/2, so
            // the result is exactly the end value there. One swing takes 0.3 of t.
            return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c);
        }
        case Ease::OutElastic: {
            const double c = 2 * kPi / 3;
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c) + 1;
        }
        case Ease::InOutElastic: {
            // With this period the phase at t = 0.5 is -1.125 * c = -pi/2, which makes both halves
            // give 0.5 where they meet.
            const double c = 2 * kPi / 4.5;
            if (t < 0.5) return -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2;
            return (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // The same bounce turned round in time and value, so the small hops come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;  // a value outside the enumeration: plain linear
}

struct NamedEase {
    Ease ease;
    const char* name;
};

// A new easing needs a row here as well as a case in Shape; without the row, EaseName answers
// "Linear" for it and EaseFromName can't find it.
constexpr NamedEase kNames[] = {
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

float Clamp01(float t) {
    if (!(t > 0)) return 0;  // also NaN
    return t < 1 ? t : 1;
}

}  // namespace

// The ends are returned exactly, whatever rounding or offset the formula has there. Infinite input
// lands on an end too.
float Evaluate(Ease ease, float t) {
    const float c = Clamp01(t);
    if (c <= 0) return 0;
    if (c >= 1) return 1;
    return static_cast<float>(Shape(ease, c));
}

const char* EaseName(Ease ease) {
    for (const NamedEase& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

// The match is exact, including case, and `out` keeps its value when the result is false.
bool EaseFromName(const char* name, Ease& out) {
    if (name == nullptr) return false;
    for (const NamedEase& n : kNames) {
        if (std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

// Non-finite keys go first because a NaN time would break the ordering the sort needs, and a NaN
// value or slope would spread into the results.
Curve::Curve(std::vector<Keyframe> keys) {
    size_t dropped = 0;
    for (const Keyframe& k : keys) {
        if (std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) &&
            std::isfinite(k.outTangent))
            keys_.push_back(k);
        else
            ++dropped;
    }
    if (dropped > 0 && Svc().log != nullptr)
        Svc().log->Error("curve: dropped " + std::to_string(dropped) + " key(s) with a non-finite number");
    // Stable, so keys sharing a time keep their given order and form a step: with 5 then 9 both at
    // time 1 inside a curve, values approach 5 just before 1 and are 9 at 1.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (std::isnan(t)) t = 0;
    if (keys_.empty()) return Clamp01(t);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key later than t; t lies strictly inside the curve, so it has a predecessor.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *std::prev(hi);
    const double span = static_cast<double>(b.time) - a.time;
    if (!(span > 0)) return b.value;
    const double s = (t - a.time) / span;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs 0..1 across the span, hence the factor
    // span. Keys (0,0) and (2,4) with slopes of 2 give, at t = 1, 0.5 + 2 - 0.5 = 2, on the
    // straight line.
    return static_cast<float>(h00 * a.value + h10 * span * a.outTangent + h01 * b.value +
                              h11 * span * b.inTangent);
}

Curve Curve::Linear() {
    return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

// Zero slopes leave only the h01 term, 3s^2 - 2s^3: a quarter of the way in, progress is 0.15625.
Curve Curve::EaseInOut() {
    return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

}  // namespace vx
