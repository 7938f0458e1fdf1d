#pragma once
// Frame timings of a run, for `--stats` and the benchmarks: each drawn frame's CPU time is added as it
// ends, and the summary gives the mean, the median, the 95th percentile and the slowest frame. Samples
// are kept whole (8 bytes a frame), so percentiles are exact; a day's run at 60 frames a second is
// about 40 MB, far beyond any scripted or benchmark run.
//
//   vx::FrameStats stats;
//   stats.Add(ms);                     // once a frame
//   vx::FrameStats::Summary s = stats.Summarise();
#include <cstddef>
#include <vector>

namespace vx {

class FrameStats {
public:
    struct Summary {
        std::size_t frames = 0;
        double meanMs = 0, p50Ms = 0, p95Ms = 0, maxMs = 0;
    };

    void Add(double ms);
    void Clear() { samples_.clear(); }
    std::size_t size() const { return samples_.size(); }
    // All zero when nothing was added. Percentiles are nearest-rank: the value at or above that share
    // of the frames.
    Summary Summarise() const;

private:
    std::vector<double> samples_;
};

}  // namespace vx
