/*
 * Checks a pool that runs submitted jobs on its own threads, and what happens to those jobs when
 * the pool is destroyed. Counters are shared with the jobs through shared pointers, which also
 * lets a test see when a job's captures have been released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/sdl/RasterPool.h"

namespace vx {
namespace {

TEST(RasterPoolTest, RunsEveryJobOnItsWorkers) {
    EXPECT_GE(RasterPool::DefaultThreads(), 1);
    EXPECT_LE(RasterPool::DefaultThreads(), RasterPool::kMaxThreads);
    auto done = std::make_shared<std::atomic<int>>(0);
    const std::thread::id main = std::this_thread::get_id();
    auto offMain = std::make_shared<std::atomic<bool>>(true);
    {
        // The inner scope destroys the pool before the final checks, so no worker is left running
        // by then.
        RasterPool pool(3);
        EXPECT_EQ(pool.threads(), 3);
        for (int i = 0; i < 200; ++i)
            pool.Submit([done, offMain, main] {
                if (std::this_thread::get_id() == main) *offMain = false;
                ++*done;
            });
        while (*done < 200) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(*done, 200);
    EXPECT_TRUE(*offMain);
    // Requests are clamped to between one thread and the maximum.
    EXPECT_EQ(RasterPool(0).threads(), 1);
    EXPECT_EQ(RasterPool(1000).threads(), RasterPool::kMaxThreads);
}

TEST(RasterPoolTest, GoingAwayDropsWhatHasNotStartedAndWaitsForWhatHas) {
    auto started = std::make_shared<std::atomic<int>>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto pool = std::make_unique<RasterPool>(2);
    for (int i = 0; i < 50; ++i)
        pool->Submit([started, finished, release] {
            ++*started;
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++*finished;
        });
    while (*started < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Each of the two workers is held in a job until release is set, so exactly 50 - 2 = 48 stay
    // queued.
    EXPECT_EQ(pool->queued(), 48u);
    // Needs its own thread: reset blocks this one until the running jobs end, and they end only
    // after release is set.
    std::thread releaser([release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        *release = true;
    });
    pool.reset();  // returns once the two running jobs are done; the rest never run
    releaser.join();
    EXPECT_EQ(*started, 2);
    EXPECT_EQ(*finished, 2);
    // The dropped jobs' captures are gone with the pool.
    EXPECT_EQ(started.use_count(), 1);
}

}  // namespace
}  // namespace vx
