// The frame timings' summary from a fixed histogram: the mean and the slowest frame exact, the median
// and the 95th percentile within half a percent of the nearest-rank frame time, whatever the spread;
// and the CPU clock beside the wall clock, counting every thread.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "platform/engine/FrameStats.h"

namespace vx {
namespace {

// The nearest-rank percentile of every time kept whole, as the summary stands for it.
double ExactRank(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const auto i = static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size())));
    return times[std::clamp<std::size_t>(i, 1, times.size()) - 1];
}

void ExpectClose(double got, double exact, const char* what) {
    EXPECT_LE(std::abs(got - exact), exact * 0.005 + 1e-12) << what << ": " << got << " for " << exact;
}

TEST(FrameStatsTest, KnownDistributionsSummariseWithinHalfAPercent) {
    struct Case {
        const char* name;
        std::vector<double> times;
    };
    std::mt19937_64 random(20240611);
    std::vector<double> uniform;  // 1 to 1000 ms in a shuffled order
    for (int ms = 1; ms <= 1000; ++ms) uniform.push_back(ms);
    std::shuffle(uniform.begin(), uniform.end(), random);
    std::vector<double> lognormal;  // frames around 16 ms with a long tail of slow ones
    std::lognormal_distribution<double> spread(std::log(16.0), 0.6);
    for (int i = 0; i < 200000; ++i) lognormal.push_back(spread(random));
    std::vector<double> wide;  // a microsecond to a minute, evenly on a log scale
    std::uniform_real_distribution<double> exponent(-3, 4.8);
    for (int i = 0; i < 50000; ++i) wide.push_back(std::pow(10.0, exponent(random)));
    std::vector<double> hitches(950, 2.0);  // 95% quick frames: the 95th percentile is still a quick one
    hitches.insert(hitches.end(), 50, 40.0);
    std::vector<double> steady(7200, 16.667);

    const Case cases[] = {{"uniform", uniform},
                          {"lognormal", lognormal},
                          {"wide", wide},
                          {"hitches", hitches},
                          {"steady", steady}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStats stats;
        double sum = 0;
        for (double t : c.times) {
            stats.Add(t);
            sum += t;
        }
        const FrameStats::Summary s = stats.Summarise();
        EXPECT_EQ(s.frames, c.times.size());
        EXPECT_DOUBLE_EQ(s.meanMs, sum / static_cast<double>(c.times.size()));
        EXPECT_EQ(s.maxMs, *std::max_element(c.times.begin(), c.times.end()));
        ExpectClose(s.p50Ms, ExactRank(c.times, 0.50), "p50");
        ExpectClose(s.p95Ms, ExactRank(c.times, 0.95), "p95");
    }
}

TEST(FrameStatsTest, RanksFallOnTheRightFrameAndAClearForgetsEverything) {
    FrameStats stats;
    EXPECT_EQ(stats.Summarise().frames, 0u);
    EXPECT_EQ(stats.Summarise().p95Ms, 0.0) << "nothing added: all zero";

    for (int i = 0; i < 95; ++i) stats.Add(1.0);
    for (int i = 0; i < 5; ++i) stats.Add(50.0);
    FrameStats::Summary s = stats.Summarise();
    ExpectClose(s.p50Ms, 1.0, "p50");
    ExpectClose(s.p95Ms, 1.0, "the 95th of 100 frames is the last quick one");
    EXPECT_EQ(s.maxMs, 50.0);
    stats.Add(50.0);
    ExpectClose(stats.Summarise().p95Ms, 50.0, "of 101 frames the 96th counts, a slow one");

    stats.Clear();
    EXPECT_EQ(stats.size(), 0u);
    stats.Add(7.5);
    s = stats.Summarise();
    EXPECT_EQ(s.frames, 1u);
    EXPECT_EQ(s.p50Ms, 7.5) << "nothing of the frames before the clear is left: one frame is told exactly";
    EXPECT_EQ(s.maxMs, 7.5);
}

TEST(FrameStatsTest, TimesOutsideTheBucketsOrNotTimesAtAllStayInRange) {
    FrameStats stats;
    const double odd[] = {-5.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 0.0, 1e-9};
    for (double t : odd) stats.Add(t);  // a clock that stepped back and the like: empty frames
    FrameStats::Summary s = stats.Summarise();
    EXPECT_EQ(s.frames, 5u);
    EXPECT_GE(s.p50Ms, 0.0);
    EXPECT_LE(s.maxMs, 1e-9);

    stats.Add(3.6e9);  // a frame of six weeks, past the last bucket
    stats.Add(std::numeric_limits<double>::max());
    s = stats.Summarise();
    EXPECT_EQ(s.maxMs, std::numeric_limits<double>::max());
    EXPECT_LE(s.p95Ms, s.maxMs);
    EXPECT_GE(s.p95Ms, 3.6e9) << "the 7th of 7 frames is a slow one";
}

// Spins on a thread of its own until that thread has used `ms` of CPU time (the caller only waits).
void BurnOnAnotherThread(double ms) {
    std::thread([ms] {
        auto used = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        };
        const double from = used();
        volatile unsigned spin = 0;
        while (used() - from < ms) spin = spin + 1;
    }).join();
}

TEST(FrameTimesTest, CpuTimeCountsEveryThreadAndTheWorkBetweenFrames) {
    FrameTimes times;
    FrameTimes::Mark start = FrameTimes::Now();
    BurnOnAnotherThread(30);
    times.AddSince(start);
    EXPECT_GE(times.cpu().Summarise().maxMs, 30.0) << "a worker's CPU time is the frame's";
    EXPECT_GE(times.wall().Summarise().maxMs, 30.0);

    // Work between two frames is the next frame's CPU time, though not its wall time.
    BurnOnAnotherThread(30);
    start = FrameTimes::Now();
    times.AddSince(start);
    EXPECT_EQ(times.cpu().size(), 2u);
    EXPECT_GE(times.cpu().Summarise().p50Ms, 30.0) << "the smaller of the two frames: both hold 30 ms";
    EXPECT_LT(times.wall().Summarise().p50Ms, 30.0) << "the second frame itself did nothing";

    // After a clear the first frame starts at its own start: what came before is forgotten.
    times.Clear();
    BurnOnAnotherThread(30);
    start = FrameTimes::Now();
    times.AddSince(start);
    EXPECT_EQ(times.cpu().size(), 1u);
    EXPECT_LT(times.cpu().Summarise().maxMs, 30.0);
}

}  // namespace
}  // namespace vx
