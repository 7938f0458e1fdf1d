/*
 * Runs queued jobs on a fixed set of threads: Submit appends under the mutex and wakes one worker,
 * and Work takes the oldest job and runs it unlocked, so jobs can overlap. Once stopping is set,
 * Submit discards new jobs.
 */
#include "platform/sdl/RasterPool.h"

#include <algorithm>

namespace vx {

int RasterPool::DefaultThreads() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns the resulting
    // -1 into one worker.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMaxThreads);
}

RasterPool::RasterPool(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

RasterPool::~RasterPool() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a worker about to wait cannot miss it and leave join
        // blocked.
        stopping_ = true;
        dropped.swap(jobs_);  // destroyed outside the lock, after the workers have stopped
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RasterPool::Submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t RasterPool::queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

void RasterPool::Work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace vx
