// The counts behind the simulator's means and percentiles, and that pieces merged in any order give
// exactly the same figures (what keeps a run's result independent of its number of threads).
#include <gtest/gtest.h>

#include <limits>

#include "app/designer/SimHistogram.h"

TEST(SimHistogram, MeanAndNearestRankPercentilesAcrossTheFlatAndTheSideTable) {
    struct Case {
        std::vector<int64_t> samples;
        double mean;
        int64_t p50, p90, p99, min, max;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5, 5, 9, 10, 1, 10},
        {{7}, 7, 7, 7, 7, 7, 7},
        // Negative and large values live beside the flat table and still sort among its values.
        {{-5, 0, 5000, 5000}, 2498.75, 0, 5000, 5000, -5, 5000},
        {{SimHistogram::kDense - 1, SimHistogram::kDense, 3},
         (2.0 * SimHistogram::kDense + 2) / 3,
         4095,
         4096,
         4096,
         3,
         4096},
        {{}, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SimHistogram h;
        for (int64_t v : c.samples) h.Add(v);
        SCOPED_TRACE(::testing::PrintToString(c.samples));
        EXPECT_EQ(h.samples(), c.samples.size());
        EXPECT_DOUBLE_EQ(h.Mean(), c.mean);
        EXPECT_EQ(h.Percentile(0.5), c.p50);
        EXPECT_EQ(h.Percentile(0.9), c.p90);
        EXPECT_EQ(h.Percentile(0.99), c.p99);
        EXPECT_EQ(h.Min(), c.min);
        EXPECT_EQ(h.Max(), c.max);
    }
}

TEST(SimHistogram, PiecesMergeToTheSameFiguresInAnyOrder) {
    SimHistogram a, b, c, all;
    for (int64_t v : {3, 9000, -2, 3}) {
        a.Add(v);
        all.Add(v);
    }
    for (int64_t v : {0, 4095, 1}) {
        b.Add(v);
        all.Add(v);
    }
    c.Add(12, 5);
    all.Add(12, 5);
    SimHistogram abc = a, cba = c;
    abc.Merge(b);
    abc.Merge(c);
    cba.Merge(b);
    cba.Merge(a);
    EXPECT_EQ(abc, all);
    EXPECT_EQ(cba, all);
    EXPECT_EQ(abc.Counts(), (std::vector<std::pair<int64_t, uint64_t>>{
                                {-2, 1}, {0, 1}, {1, 1}, {3, 2}, {12, 5}, {4095, 1}, {9000, 1}}));
}

// The sum is exact past 64 bits on every target, 32-bit ones included, and a total that comes back
// within range gives the mean exactly.
TEST(SimHistogram, SumsPastSixtyFourBitsStayExact) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    SimHistogram h;
    h.Add(kMax, 6);  // about 2^65.6
    h.Add(kMin, 6);  // back down to -6
    h.Add(6, 2);     // to +6
    EXPECT_DOUBLE_EQ(h.Mean(), 6.0 / 14.0);

    // Far past 64 bits the mean is still the value: (2^63 - 1) * 2^64 / 2^64 within a double's precision.
    SimHistogram big;
    big.Add(kMax, std::numeric_limits<uint64_t>::max());
    EXPECT_DOUBLE_EQ(big.Mean(), static_cast<double>(kMax));
    SimHistogram low;
    low.Add(kMin, std::numeric_limits<uint64_t>::max());
    EXPECT_DOUBLE_EQ(low.Mean(), static_cast<double>(kMin));
}
