/*
 * Checks the random generator in two ways: exact sequences for given seeds, and the range and
 * evenness of what it draws. The pinned values guard replays, since a change in the algorithm or
 * in how bounded draws use raw values would alter them. The statistical tests also use fixed
 * seeds, so they give the same result on every run, and their tolerances matter only when the
 * generator changes.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/services/Random.h"

namespace vx {
namespace {

// Takes the generator by reference, so the caller's sequence moves on by n values.
std::vector<uint32_t> Draw(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.NextU32());
    }
    return out;
}

TEST(RandomTest, SequencesArePinned) {
    // Seed 42 gives the algorithm's published reference output for stream 54.
    Random r42(42);
    EXPECT_EQ(Draw(r42, 6), (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b,
                                                   0xcbed606e}));
    Random byDefault;
    EXPECT_EQ(Draw(byDefault, 4), (std::vector<uint32_t>{0x17db8d6f, 0x1c505f00, 0xe103320b, 0xe3b3081f}));
    Random one(1);  // the test services' seed
    EXPECT_EQ(Draw(one, 4), (std::vector<uint32_t>{0x9b6bdda9, 0x0c31fc48, 0xce97f8ef, 0x822c03d4}));

    // The bounded draws are pinned too: a game replayed with --seed must roll the same boxes.
    Random dice(7);
    std::vector<int> rolls;
    for (int i = 0; i < 12; ++i) {
        rolls.push_back(dice.Range(0, 6));
    }
    EXPECT_EQ(rolls, (std::vector<int>{3, 2, 0, 4, 4, 2, 4, 4, 3, 3, 0, 0}));
    Random wide(7);
    // This span is 2^32 - 1, too wide for an int, so the arithmetic inside must not overflow.
    EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), 609532354);
    EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -332234821);
}

TEST(RandomTest, SeedRestartsTheSequence) {
    Random r(99);
    const auto first = Draw(r, 5);
    // Moves further along, so the match below can come only from a restart and not from a short
    // cycle of five.
    Draw(r, 3);
    r.Seed(99);
    EXPECT_EQ(Draw(r, 5), first);
    r.Seed(100);
    EXPECT_NE(Draw(r, 5), first);
}

TEST(RandomTest, RangeStaysInBoundsAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 2},
                          {-3, 3},
                          {-10, -7},
                          {0, 101},
                          {INT_MAX - 2, INT_MAX},
                          {INT_MIN, INT_MIN + 3},
                          {INT_MIN, INT_MAX},
                          {-1, INT_MAX},
                          {INT_MIN, 1}};
    Random r(5);
    for (const Case& c : cases) {
        // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and would overflow
        // an int.
        const auto span = static_cast<int64_t>(c.max) - c.min;
        int lowest = INT_MAX;
        int highest = INT_MIN;
        // With 101 possible values, the chance that 4000 even draws miss a given end is about
        // e^-40, so both ends can be required exactly.
        for (int i = 0; i < 4000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        if (span <= 101) {
            EXPECT_EQ(lowest, c.min) << c.min << ".." << c.max;
            EXPECT_EQ(highest, c.max - 1) << c.min << ".." << c.max;
        } else {
            // Wide spans: both the lowest and the highest eighth are reached.
            EXPECT_LT(lowest, c.min + span / 8) << c.min << ".." << c.max;
            EXPECT_GT(highest, c.max - span / 8) << c.min << ".." << c.max;
        }
    }
}

// The twin has the same seed and draws nothing before the last line. If an empty or reversed range
// used up even one value, the two would differ there.
TEST(RandomTest, EmptyRangeGivesTheLowerBoundAndDrawsNothing) {
    Random r(3);
    Random twin(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(r.NextU32(), twin.NextU32());
}

TEST(RandomTest, SixBucketsAreRoughlyEven) {
    Random r(2024);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        ++counts.at(static_cast<std::size_t>(r.Range(0, 6)));
    }
    double chiSquare = 0;
    for (int count : counts) {
        // The standard deviation of a bucket is about 91, so 400 allows more than four of them.
        EXPECT_NEAR(count, draws / 6, 400);
        // Each bucket adds its squared distance from 10000, divided by 10000: a count of 10100
        // adds 1.
        chiSquare += std::pow(count - draws / 6.0, 2) / (draws / 6.0);
    }
    EXPECT_LT(chiSquare, 20.5) << "p < 0.001 for 5 degrees of freedom";
}

TEST(RandomTest, BoundedDrawsHaveNoBias) {
    // A span of 3 * 2^30 maps 4 raw values onto 3 results. "x % span" would make the lowest third
    // of the range twice as likely as each other third; a multiply-shift without Lemire's rejection
    // would make every result divisible by 3 twice as likely as the others.
    Random r(11);
    // The span is 3221225472, so the upper bound INT_MIN + span is 1073741824 and still fits an
    // int.
    const int64_t span = int64_t{3} << 30;
    std::array<int, 3> thirds{};
    std::array<int, 3> residues{};
    for (int i = 0; i < 30000; ++i) {
        // Shifts the result to start at zero, in 64 bits because the largest values exceed an int.
        const int64_t v = static_cast<int64_t>(r.Range(INT_MIN, static_cast<int>(INT_MIN + span))) - INT_MIN;
        ASSERT_GE(v, 0);
        ASSERT_LT(v, span);
        // As v is below the span, v * 3 / span is 0, 1 or 2. With the modulo bias the lowest third
        // would get about 15000 of the 30000 draws, far outside the tolerance.
        ++thirds.at(static_cast<std::size_t>(v * 3 / span));
        ++residues.at(static_cast<std::size_t>(v % 3));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(thirds[i], 10000, 400) << "third " << i;
        EXPECT_NEAR(residues[i], 10000, 400) << "residue " << i;
    }
}

TEST(RandomTest, FloatRanges) {
    Random r(8);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float u = r.Range01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
        // The upper bound is allowed here, unlike in Range01, because rounding to float can land
        // on it. Reversed bounds, used below, draw from the same interval.
        const float v = r.RangeF(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        const float reversed = r.RangeF(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);

    const float big = std::numeric_limits<float>::max();
    for (int i = 0; i < 100; ++i) {
        // The width of this range overflows a float to infinity, so a plain min + u * (max - min)
        // would not stay finite.
        const float v = r.RangeF(-big, big);
        ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_EQ(r.RangeF(2.0f, 2.0f), 2.0f);
    // A bound that is infinite or NaN gives no usable width, and the first argument comes back.
    EXPECT_EQ(r.RangeF(1.0f, std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(r.RangeF(1.0f, std::nanf("")), 1.0f);
}

}  // namespace
}  // namespace vx
