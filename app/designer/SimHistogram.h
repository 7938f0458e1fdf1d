#pragma once
// How often each whole value came up in a simulation: the counts behind a mean and its percentiles.
// Everything is kept in integers, so two histograms merged in any order are exactly the same, which is
// what lets a simulation split over any number of threads give the same figures for the same seed.
//
// Values from 0 to kDense - 1 sit in a flat table (the usual drop counts and amounts); any other value
// goes to an ordered side table, so an odd authored range costs memory only for values that occur.
//
//   SimHistogram h;
//   h.Add(3); h.Add(5);
//   h.Mean();          // 4
//   h.Percentile(0.5)  // 3: the smallest value that at least half the samples do not exceed
#include <cstdint>
#include <map>
#include <vector>

class SimHistogram {
public:
    static constexpr int64_t kDense = 4096;

    void Add(int64_t value, uint64_t times = 1);
    void Merge(const SimHistogram& other);

    uint64_t samples() const { return samples_; }
    // 0 when there is no sample.
    double Mean() const;
    // The smallest value v with at least ceil(q * samples) samples <= v (q in (0, 1]); 0 with no sample.
    int64_t Percentile(double q) const;
    int64_t Min() const;
    int64_t Max() const;
    // Every value that occurred with its count, in increasing order of value.
    std::vector<std::pair<int64_t, uint64_t>> Counts() const;

    bool operator==(const SimHistogram& other) const;

private:
    // A signed 128-bit integer in two's complement as two 64-bit halves: the compilers of 32-bit
    // targets have no 128-bit type, and the sum must be exact on every one alike.
    struct Wide {
        uint64_t low = 0;
        uint64_t high = 0;

        void AddProduct(int64_t value, uint64_t times);
        Wide& operator+=(const Wide& other);
        double ToDouble() const;
        bool operator==(const Wide&) const = default;
    };

    std::vector<uint64_t> dense_;
    std::map<int64_t, uint64_t> sparse_;
    uint64_t samples_ = 0;
    // The exact sum, wide enough for any number of 32-bit values a run can make.
    Wide sum_;
};
