#pragma once
// A few worker threads for the work that must stay off the main thread: rasterising sprites. Jobs run
// in the order they were handed in, each on whichever worker is free. A job must own (or share) all it
// reads; it never touches the renderer (SDL renderers belong to the main thread), only surfaces and its
// own data.
//
// Destroying the pool drops the jobs not yet started and waits for the running ones to finish, so no
// thread outlives it: whatever a job writes into must outlive the pool, or be shared with the job.
//
//   RasterPool pool;                       // RasterPool::DefaultThreads() workers
//   pool.Submit([job] { job->Run(); });    // job is a shared_ptr: it lives as long as either side
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

class RasterPool {
public:
    // One worker a core beyond the main thread's, from 1 up to kMaxThreads.
    static constexpr int kMaxThreads = 8;
    static int DefaultThreads();

    explicit RasterPool(int threads = DefaultThreads());
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    void Submit(std::function<void()> job);
    int threads() const { return static_cast<int>(workers_.size()); }
    std::size_t queued() const;  // jobs handed in and not yet started

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vx
