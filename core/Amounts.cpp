/*
 * Computes in 64 bits, then clamps the result to the int range.
 */
#include "core/Amounts.h"

#include <cstdint>
#include <limits>

namespace {

int Clamp64(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

int AddAmount(int a, int b) {
    // Widening comes before the addition: 2147483647 + 1 reaches Clamp64 as 2147483648 and is held
    // at 2147483647.
    return Clamp64(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

int SubAmount(int a, int b) {
    return Clamp64(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}
