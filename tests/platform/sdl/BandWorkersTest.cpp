/*
 * Checks that a run of numbered bands is split over worker threads without losing or repeating a
 * band, and that the call returns only when every band is done. With zero workers the same call
 * does all the work on the caller's thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sdl/BandWorkers.h"

namespace vx {
namespace {

// Every band is drawn exactly once a run, whatever the number of workers and bands, run after run.
TEST(BandWorkersTest, EachBandRunsOnceAndRunReturnsWhenAllAreDone) {
    for (int threads : {0, 1, 3}) {
        BandWorkers workers(threads);
        EXPECT_EQ(workers.threads(), threads);
        for (int round = 0; round < 200; ++round) {
            // Goes from 1 to 9, so three workers meet both fewer bands than threads and more.
            const int count = 1 + round % 9;
            // Atomic because bands may finish on different threads at once.
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
            workers.Run(count, [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1)
                    << threads << " workers, round " << round << ", band " << i;
        }
        workers.Run(0, [](int) { ADD_FAILURE() << "no band to run"; });
    }
}

TEST(BandWorkersTest, WithoutWorkersEverythingRunsOnTheCallingThread) {
    BandWorkers none(0);
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    none.Run(4, [&](int) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        // A plain int is enough, since no other thread runs a band here.
        ++calls;
    });
    EXPECT_EQ(calls, 4);
    EXPECT_GE(BandWorkers::ThreadsFor(3), 0);
    EXPECT_LE(BandWorkers::ThreadsFor(3), 3);
    EXPECT_EQ(BandWorkers::ThreadsFor(0), 0);
}

}  // namespace
}  // namespace vx
