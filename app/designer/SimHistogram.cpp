#include "app/designer/SimHistogram.h"

#include <cmath>

void SimHistogram::Add(int64_t value, uint64_t times) {
    if (times == 0) return;
    if (value >= 0 && value < kDense) {
        if (dense_.size() <= static_cast<size_t>(value)) dense_.resize(static_cast<size_t>(value) + 1, 0);
        dense_[static_cast<size_t>(value)] += times;
    } else {
        sparse_[value] += times;
    }
    samples_ += times;
    sum_ += static_cast<Wide>(value) * static_cast<Wide>(times);
}

void SimHistogram::Merge(const SimHistogram& other) {
    if (dense_.size() < other.dense_.size()) dense_.resize(other.dense_.size(), 0);
    for (size_t v = 0; v < other.dense_.size(); ++v) dense_[v] += other.dense_[v];
    for (const auto& [value, count] : other.sparse_) sparse_[value] += count;
    samples_ += other.samples_;
    sum_ += other.sum_;
}

double SimHistogram::Mean() const {
    if (samples_ == 0) return 0.0;
    return static_cast<double>(sum_) / static_cast<double>(samples_);
}

std::vector<std::pair<int64_t, uint64_t>> SimHistogram::Counts() const {
    std::vector<std::pair<int64_t, uint64_t>> out;
    auto it = sparse_.begin();
    for (; it != sparse_.end() && it->first < 0; ++it) out.emplace_back(*it);
    for (size_t v = 0; v < dense_.size(); ++v)
        if (dense_[v] != 0) out.emplace_back(static_cast<int64_t>(v), dense_[v]);
    for (; it != sparse_.end(); ++it) out.emplace_back(*it);
    return out;
}

int64_t SimHistogram::Percentile(double q) const {
    if (samples_ == 0) return 0;
    if (!(q > 0)) q = 0;
    if (q > 1) q = 1;
    // The rank of the sample asked for, from 1; at least the first sample.
    double wanted = std::ceil(q * static_cast<double>(samples_));
    uint64_t rank = wanted < 1 ? 1 : static_cast<uint64_t>(wanted);
    if (rank > samples_) rank = samples_;
    uint64_t seen = 0;
    for (const auto& [value, count] : Counts()) {
        seen += count;
        if (seen >= rank) return value;
    }
    return Max();
}

int64_t SimHistogram::Min() const {
    const auto counts = Counts();
    return counts.empty() ? 0 : counts.front().first;
}

int64_t SimHistogram::Max() const {
    const auto counts = Counts();
    return counts.empty() ? 0 : counts.back().first;
}

bool SimHistogram::operator==(const SimHistogram& other) const {
    return samples_ == other.samples_ && sum_ == other.sum_ && Counts() == other.Counts();
}
