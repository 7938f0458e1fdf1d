#pragma once
// Random sources for the roll and reveal code (anything with Range(lo, hiExclusive)): a list of given
// draws, and a walk over every sequence of draws a piece of code can make, each with its probability.
//
// In this header: ScriptedDraws, DrawTree.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace boxtest {

// Returns the given values in order; a value outside the asked range, or running out, fails the test.
struct ScriptedDraws {
    std::vector<int> values;
    size_t next = 0;
    int Range(int lo, int hiExclusive) {
        if (next >= values.size()) {
            ADD_FAILURE() << "more draws than scripted (" << values.size() << ")";
            return lo;
        }
        const int v = values[next++];
        EXPECT_TRUE(v >= lo && (v < hiExclusive || hiExclusive <= lo))
            << "draw " << next - 1 << " = " << v << " outside [" << lo << ", " << hiExclusive << ")";
        return v;
    }
    bool allUsed() const { return next == values.size(); }
};

// Every path through the draws of a function: call the function with the tree, weigh what it gave
// by weight(), and repeat while Next() finds another path.
//
//   DrawTree tree;
//   do { sum += tree.weight() * f(tree); } while (tree.Next());
//
// The first `fixed` draws of every path return their lowest value with weight 1 (for draws whose outcome
// is known not to matter, such as the attempt of the "Box" entry, which always succeeds).
class DrawTree {
public:
    explicit DrawTree(size_t fixed = 0) : fixed_(fixed) {}

    int Range(int lo, int hiExclusive) {
        const size_t at = depth_++;
        if (at < fixed_ || hiExclusive <= lo) {
            if (at >= path_.size()) path_.push_back({0, 1});
            return lo;
        }
        if (at < path_.size()) return lo + path_[at].choice;
        path_.push_back({0, hiExclusive - lo});
        return lo;
    }
    double weight() const {
        double w = 1;
        for (const Node& n : path_) w /= n.span;
        return w;
    }
    bool Next() {
        depth_ = 0;
        while (!path_.empty()) {
            Node& n = path_.back();
            if (++n.choice < n.span) return true;
            path_.pop_back();
        }
        return false;
    }

private:
    struct Node {
        int choice;
        int span;
    };
    std::vector<Node> path_;
    size_t depth_ = 0;
    size_t fixed_;
};

}  // namespace boxtest
