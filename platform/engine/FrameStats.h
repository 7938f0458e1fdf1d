#pragma once
// Frame timings of a run, for `--stats` and the benchmarks: each drawn frame's time is added as it
// ends, and the summary gives the mean, the median, the 95th percentile and the slowest frame. The
// times are counted in a fixed histogram (about 17 KB, however long the run): buckets 1% wide from
// 1 microsecond to 1000 s, so the mean and the slowest frame are exact and a percentile is within 0.5%
// of the frame time it stands for.
//
//   vx::FrameStats stats;
//   stats.Add(ms);                     // once a frame
//   vx::FrameStats::Summary s = stats.Summarise();
//
// FrameTimes keeps two of them over the same frames: wall time and the process's CPU time.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vx {

class FrameStats {
public:
    struct Summary {
        std::size_t frames = 0;
        double meanMs = 0, p50Ms = 0, p95Ms = 0, maxMs = 0;
    };

    // The shortest time the buckets tell apart (shorter ones share the first bucket) and the width of
    // a bucket: each one's upper edge is this many times its lower edge.
    static constexpr double kFloorMs = 0.001;
    static constexpr double kBucketRatio = 1.01;
    // Bucket 0 holds the times under the floor; the last one everything from about 1000 s up.
    static constexpr std::size_t kBuckets = 2084;

    void Add(double ms);
    void Clear();
    std::size_t size() const { return static_cast<std::size_t>(frames_); }
    // All zero when nothing was added. Percentiles are nearest-rank: the frame time at or above that
    // share of the frames, told by its bucket (and never outside the shortest and longest frames).
    Summary Summarise() const;

private:
    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t frames_ = 0;
    double sumMs_ = 0, minMs_ = 0, maxMs_ = 0;
};

// A run's frames on two clocks. `wall` is each frame's own span on the steady clock, as the player
// waits for it. `cpu` is the CPU time the whole process used, every thread counted (the band workers
// and the picture makers too), from the end of the frame before to the end of this one, so nothing a
// worker does between frames goes uncounted; the first frame after a Clear starts where it started.
//
//   vx::FrameTimes times;
//   const vx::FrameTimes::Mark start = vx::FrameTimes::Now();
//   ... the frame ...
//   times.AddSince(start);
class FrameTimes {
public:
    struct Mark {
        double wallMs = 0, cpuMs = 0;
    };
    // Both clocks now (the CPU clock reads 0 where the system has none).
    static Mark Now();
    // Adds the frame that began at `start` and ends now.
    void AddSince(const Mark& start);
    void Clear();
    const FrameStats& wall() const { return wall_; }
    const FrameStats& cpu() const { return cpu_; }

private:
    FrameStats wall_, cpu_;
    bool counting_ = false;
    double lastCpuMs_ = 0;
};

}  // namespace vx
