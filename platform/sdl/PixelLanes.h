#pragma once
// Two pixels at a time in 16-bit lanes (blue, green, red, alpha of one pixel, then the other's), which
// the compiler maps onto the machine's vector unit (SSE2, NEON) or plain integers where it has none.
// Shared by the turned and the stretched blends (RotateBlend, StretchBlend).
#include <cstdint>
#include <cstring>

namespace vx::lanes {

using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));

// Two pixels' bytes in 16-bit lanes.
inline U16x8 Widen(uint64_t pair) {
    U8x8 bytes;
    std::memcpy(&bytes, &pair, sizeof bytes);
    return __builtin_convertvector(bytes, U16x8);
}

// x / 255 rounded down, exact for x up to 65235 (a lane times a tint, plus a half).
inline U16x8 FloorDiv255(U16x8 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Two filtered samples from their weighted taps: `a` holds one sample's left and right taps, `b` the
// other's; each sample's two taps summed and rounded back to 8 bits of weight.
inline U16x8 SumTaps(U16x8 a, U16x8 b) {
    return (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
            __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 128) >>
           8;
}

}  // namespace vx::lanes
