#pragma once
// A few threads that share out one piece of drawing by bands: Run(count, fn) calls fn(0) .. fn(count-1)
// on the workers and the calling thread, and returns once every call has returned. The calls of one
// Run must touch disjoint memory (bands of rows of one target); nothing else may run on the workers.
// With no workers (one core, or threads = 0) every call runs on the calling thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

class BandWorkers {
public:
    explicit BandWorkers(int threads);
    ~BandWorkers();  // waits for the workers to finish and joins them
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Workers for a machine: one fewer than its cores, at most `cap`.
    static int ThreadsFor(int cap);

    int threads() const { return static_cast<int>(threads_.size()); }
    void Run(int count, const std::function<void(int)>& fn);

private:
    void Loop();
    void Take(const std::function<void(int)>& fn, int count);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* fn_ = nullptr;
    int count_ = 0;
    int busy_ = 0;      // workers still on the current job
    uint64_t job_ = 0;  // which job the workers are to take up
    bool stopping_ = false;
    std::atomic<int> next_{0};  // the next band to take
};

}  // namespace vx
