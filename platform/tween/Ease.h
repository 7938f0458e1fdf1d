#pragma once
// Easing functions: pure maps from elapsed fraction (0..1) to progress. OutQuad is the tween default.
//
// In this header: Keyframe, Curve.
#include <vector>

namespace vx {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// t is clamped to 0..1; back and elastic easings may overshoot 0..1 in the result.
float Evaluate(Ease ease, float t);
// The name of an easing as written here ("OutBack"), and back; false for an unknown name.
const char* EaseName(Ease ease);
bool EaseFromName(const char* name, Ease& out);

// One key of a curve: a value at a time with incoming and outgoing slopes.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// An authored curve, evaluated with cubic Hermite interpolation between keys; before the first key it
// holds the first value, after the last the last value. An empty curve is the identity on 0..1.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    static Curve Linear();     // (0,0) to (1,1), slope 1
    static Curve EaseInOut();  // (0,0) to (1,1), flat ends

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace vx
