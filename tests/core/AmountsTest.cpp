/*
 * Checks that adding and subtracting int amounts stops at INT_MAX or INT_MIN instead of wrapping
 * round.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Amounts.h"

TEST(Amounts, AddAndSubtractSaturateAtTheLimits) {
    struct Case {
        int a, b, sum, difference;
    };
    // The int range has one more negative value than positive. So 0 minus INT_MIN would be
    // 2147483648 and is held at INT_MAX, while -1 minus INT_MIN is exactly INT_MAX.
    const Case cases[] = {
        {5, 3, 8, 2},
        {0, 0, 0, 0},
        {-7, 10, 3, -17},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MAX, INT_MIN, -1, INT_MAX},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {-1, INT_MIN, INT_MIN, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, 0},
        {INT_MAX - 5, 5, INT_MAX, INT_MAX - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(AddAmount(c.a, c.b), c.sum);
        EXPECT_EQ(SubAmount(c.a, c.b), c.difference);
    }
}
