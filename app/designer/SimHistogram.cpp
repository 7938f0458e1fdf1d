/*
 * Counts whole values in two stores, with a running sample count and an exact 128-bit sum beside
 * them. Add picks the store and updates count and sum in the same call, and Merge adds the same
 * four fields, so they stay in step. Mean needs just the sum and the count. Percentile, Min, Max
 * and equality go through Counts, which joins both stores into one sorted list anew on each call.
 */
#include "app/designer/SimHistogram.h"

#include <cmath>

void SimHistogram::Wide::AddProduct(int64_t value, uint64_t times) {
    // The magnitude's product in 32-bit pieces, then negated for a negative value.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const uint64_t a0 = magnitude & 0xffffffffu, a1 = magnitude >> 32;
    const uint64_t b0 = times & 0xffffffffu, b1 = times >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three terms below 2^32 cannot overflow here; what ends up above the low 32 bits is the carry
    // into the high half.
    const uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    Wide product;
    product.low = (middle << 32) | (p00 & 0xffffffffu);
    product.high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    if (value < 0) {
        product.low = ~product.low + 1;
        // The + 1 reaches the high half only when the low half wrapped to 0. For -1 times 1 the
        // low half becomes all ones without a wrap, and the high half becomes all ones too.
        product.high = ~product.high + (product.low == 0 ? 1 : 0);
    }
    *this += product;
}

SimHistogram::Wide& SimHistogram::Wide::operator+=(const Wide& other) {
    const uint64_t sum = low + other.low;
    // An unsigned sum smaller than one of its operands has wrapped, which is the carry.
    high += other.high + (sum < low ? 1 : 0);
    low = sum;
    return *this;
}

double SimHistogram::Wide::ToDouble() const {
    const auto lowSigned = static_cast<int64_t>(low);
    // Within 64 bits (the high half only repeats the sign): one exact conversion.
    if (high == (lowSigned < 0 ? ~uint64_t{0} : 0)) return static_cast<double>(lowSigned);
    return static_cast<double>(static_cast<int64_t>(high)) * 0x1p64 + static_cast<double>(low);
}

void SimHistogram::Add(int64_t value, uint64_t times) {
    // Without this, a zero count would leave an entry in sparse_, and Counts, Min and Max would
    // report a value that never occurred.
    if (times == 0) return;
    if (value >= 0 && value < kDense) {
        if (dense_.size() <= static_cast<size_t>(value)) dense_.resize(static_cast<size_t>(value) + 1, 0);
        dense_[static_cast<size_t>(value)] += times;
    } else {
        sparse_[value] += times;
    }
    samples_ += times;
    sum_.AddProduct(value, times);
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
    return sum_.ToDouble() / static_cast<double>(samples_);
}

std::vector<std::pair<int64_t, uint64_t>> SimHistogram::Counts() const {
    std::vector<std::pair<int64_t, uint64_t>> out;
    auto it = sparse_.begin();
    // Side-table keys are negative or at least kDense, so negatives, then the flat table, then the
    // rest come out in increasing order.
    for (; it != sparse_.end() && it->first < 0; ++it) out.emplace_back(*it);
    for (size_t v = 0; v < dense_.size(); ++v)
        if (dense_[v] != 0) out.emplace_back(static_cast<int64_t>(v), dense_[v]);
    for (; it != sparse_.end(); ++it) out.emplace_back(*it);
    return out;
}

int64_t SimHistogram::Percentile(double q) const {
    if (samples_ == 0) return 0;
    // Written as a negation so that NaN becomes 0 as well.
    if (!(q > 0)) q = 0;
    if (q > 1) q = 1;
    // The rank of the sample asked for, from 1; at least the first sample.
    double wanted = std::ceil(q * static_cast<double>(samples_));
    // For samples 2, 2, 7 and q = 0.9, ceil(2.7) gives rank 3; seen goes 2, then 3, so the answer
    // is 7.
    uint64_t rank = wanted < 1 ? 1 : static_cast<uint64_t>(wanted);
    // A large count can round up when converted to double, which would put the rank past the last
    // sample.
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
