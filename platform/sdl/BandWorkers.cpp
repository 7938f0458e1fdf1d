/*
 * Shares numbered calls between the calling thread and a fixed set of workers. Run publishes a job
 * under the mutex, takes indexes itself alongside the workers, then waits until the last of them
 * reports back; one Run must finish before the next begins.
 */
#include "platform/sdl/BandWorkers.h"

#include <algorithm>

namespace vx {

BandWorkers::BandWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int BandWorkers::ThreadsFor(int cap) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which clamps to no workers; 8 cores with a cap of 4 give
    // 4.
    return std::clamp(cores - 1, 0, std::max(0, cap));
}

void BandWorkers::Take(const std::function<void(int)>& fn, int count) {
    for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) fn(i);
}

void BandWorkers::Run(int count, const std::function<void(int)>& fn) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) fn(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = &fn;
        count_ = count;
        next_.store(0);
        // Counts each worker, even one that finds no index left, so Run cannot return while a
        // worker may still read fn.
        busy_ = static_cast<int>(threads_.size());
        ++job_;
    }
    wake_.notify_all();
    Take(fn, count);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    fn_ = nullptr;
}

void BandWorkers::Loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
        if (stopping_) return;
        seen = job_;
        const std::function<void(int)>* fn = fn_;
        const int count = count_;
        lock.unlock();
        Take(*fn, count);
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace vx
