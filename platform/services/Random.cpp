#include "platform/services/Random.h"

#include <cmath>

namespace vx {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The stream every game uses; any odd increment would do, this one is fixed for good.
constexpr uint64_t kStream = 54;

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (kStream << 1) | 1;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + inc_;  // unsigned: wraps by definition
    const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

uint32_t Random::Below(uint32_t bound) {
    uint64_t product = static_cast<uint64_t>(NextU32()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        // Reject the few low parts that would make some results more likely than others.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextU32()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // At most 2^32 - 1, so it fits the unsigned bound.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float Random::Range01() {
    // The top 24 bits fill a float's mantissa exactly: k / 2^24 for k in [0, 2^24).
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::RangeF(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        return min;
    }
    // In double so that max - min cannot overflow; the result lies between min and max.
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * Range01();
    return static_cast<float>(value);
}

}  // namespace vx
