#include "platform/engine/FrameStats.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vx {

namespace {

std::size_t BucketOf(double ms) {
    if (ms < FrameStats::kFloorMs) return 0;
    // Clamped before the conversion, so no time is too large for it.
    const double steps = std::floor(std::log(ms / FrameStats::kFloorMs) / std::log(FrameStats::kBucketRatio));
    const double last = static_cast<double>(FrameStats::kBuckets - 1);
    return static_cast<std::size_t>(std::min(steps + 1, last));
}

// The time a bucket stands for: the geometric middle of its edges (nothing for bucket 0, the longest
// frame for the open-ended last one; the caller keeps it between the shortest and longest frames).
double MiddleOf(std::size_t bucket, double maxMs) {
    if (bucket == 0) return 0;
    if (bucket == FrameStats::kBuckets - 1) return maxMs;
    return FrameStats::kFloorMs * std::pow(FrameStats::kBucketRatio, static_cast<double>(bucket) - 0.5);
}

}  // namespace

void FrameStats::Add(double ms) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;  // a clock that stepped back counts as an empty frame
    ++counts_[BucketOf(ms)];
    minMs_ = frames_ == 0 ? ms : std::min(minMs_, ms);
    maxMs_ = frames_ == 0 ? ms : std::max(maxMs_, ms);
    sumMs_ += ms;
    ++frames_;
}

void FrameStats::Clear() {
    counts_.fill(0);
    frames_ = 0;
    sumMs_ = minMs_ = maxMs_ = 0;
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary s;
    s.frames = size();
    if (frames_ == 0) return s;
    s.meanMs = sumMs_ / static_cast<double>(frames_);
    auto rank = [&](double share) {
        const auto n = static_cast<double>(frames_);
        const auto wanted =
            std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::ceil(share * n)), 1, frames_);
        std::uint64_t seen = 0;
        std::size_t bucket = 0;
        for (; bucket + 1 < kBuckets; ++bucket) {
            seen += counts_[bucket];
            if (seen >= wanted) break;
        }
        return std::clamp(MiddleOf(bucket, maxMs_), minMs_, maxMs_);
    };
    s.p50Ms = rank(0.50);
    s.p95Ms = rank(0.95);
    s.maxMs = maxMs_;
    return s;
}

FrameTimes::Mark FrameTimes::Now() {
    Mark m;
    m.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                   .count();
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
        m.cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    return m;
}

void FrameTimes::AddSince(const Mark& start) {
    const Mark end = Now();
    wall_.Add(end.wallMs - start.wallMs);
    cpu_.Add(end.cpuMs - (counting_ ? lastCpuMs_ : start.cpuMs));
    counting_ = true;
    lastCpuMs_ = end.cpuMs;
}

void FrameTimes::Clear() {
    wall_.Clear();
    cpu_.Clear();
    counting_ = false;
}

}  // namespace vx
