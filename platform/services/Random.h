#pragma once

#include <cstdint>

namespace vx {

// PCG32 (64-bit state, xorshift output with a random rotation) with Lemire's bounded integers.
// Pure integer arithmetic of our own, so one seed gives the same numbers on every compiler.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL);

    // Restarts the sequence from `seed`; the same seed always gives the same sequence.
    void Seed(uint64_t seed);
    // The next 32 random bits.
    uint32_t NextU32();
    // A uniform integer in [minInclusive, maxExclusive); `minInclusive` (drawing nothing) when the
    // range is empty. Any int bounds are fine, the full width of int included.
    int Range(int minInclusive, int maxExclusive);
    // A uniform float in [0, 1).
    float Range01();
    // A uniform float from `min` to `max` (`max` may come out through rounding); `min` when either
    // bound is not finite.
    float RangeF(float min, float max);

private:
    // A uniform value in [0, bound) for bound >= 1, without modulo bias.
    uint32_t Below(uint32_t bound);

    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace vx
