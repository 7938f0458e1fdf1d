// The queue that hands work to the main thread: safe from any thread, in order per thread, and safe to
// post to after the queue is gone.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/TaskQueue.h"

namespace vx {
namespace {

TEST(TaskQueueTest, PostsFromManyThreadsAllRunInOrderPerThread) {
    constexpr int kThreads = 6, kEach = 2000;
    TaskQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // touched on the draining thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        TaskQueue::Poster post = queue.poster();
        workers.emplace_back([post, t, &seen] {
            for (int i = 0; i < kEach; ++i)
                post([t, i, &seen] { seen[static_cast<size_t>(t)].push_back(i); });
        });
    }
    std::size_t ran = 0;
    while (ran < static_cast<std::size_t>(kThreads * kEach)) ran += queue.Drain();  // drains as they post
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(queue.Drain(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<size_t>(t)].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], i);
    }
}

TEST(TaskQueueTest, AClosedOrDestroyedQueueDropsPostsAndPendingTasks) {
    auto alive = std::make_shared<int>(0);
    TaskQueue::Poster post;
    int ran = 0;
    {
        TaskQueue queue;
        post = queue.poster();
        EXPECT_FALSE(queue.Post(nullptr));
        post([alive, &ran] { ++ran; });  // holds a reference until it is dropped
        EXPECT_EQ(queue.pending(), 1u);
        EXPECT_EQ(alive.use_count(), 2);
    }
    EXPECT_EQ(alive.use_count(), 1);  // the pending task was dropped with the queue, unrun
    post([&ran] { ++ran; });          // nothing to post to: dropped, nothing touched
    EXPECT_EQ(ran, 0);

    TaskQueue queue;
    queue.Close();
    EXPECT_FALSE(queue.Post([&ran] { ++ran; }));
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace vx
