/*
 * Collects frame times as they come and sorts a copy only when a summary is asked for, so the
 * samples keep their order.
 */
#include "platform/engine/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace vx {

void FrameStats::Add(double ms) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;  // a clock that stepped back counts as an empty frame
    samples_.push_back(ms);
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary s;
    s.frames = samples_.size();
    if (samples_.empty()) return s;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : sorted) sum += v;
    s.meanMs = sum / static_cast<double>(sorted.size());
    // Ranks count from 1: with ten frames, 0.50 gives the 5th value and 0.95 gives ceil(9.5), the
    // 10th.
    auto rank = [&](double share) {
        const auto n = static_cast<double>(sorted.size());
        std::size_t i = static_cast<std::size_t>(std::ceil(share * n));
        i = std::clamp<std::size_t>(i, 1, sorted.size());
        return sorted[i - 1];
    };
    s.p50Ms = rank(0.50);
    s.p95Ms = rank(0.95);
    s.maxMs = sorted.back();
    return s;
}

}  // namespace vx
