#include "platform/sdl/DamageTracker.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vx {

namespace {

constexpr std::size_t kManyRects = 256;  // beyond this many, the damage is simply their bounding box

int64_t Area(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<int64_t>(r.w) * r.h : 0;
}

// Positions (into `seq`) of a longest strictly increasing run of its values, in order.
std::vector<std::size_t> LongestIncreasing(const std::vector<int>& seq) {
    std::vector<std::size_t> tails;  // tails[k]: index of the smallest tail of a run of length k+1
    std::vector<std::size_t> parent(seq.size(), std::numeric_limits<std::size_t>::max());
    for (std::size_t i = 0; i < seq.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                   [&seq](std::size_t t, int v) { return seq[t] < v; });
        if (it != tails.begin()) parent[i] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<std::size_t> run;
    if (tails.empty()) return run;
    for (std::size_t i = tails.back(); i != std::numeric_limits<std::size_t>::max(); i = parent[i])
        run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

}  // namespace

SDL_Rect DamageTracker::Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Area(a) == 0) return b;
    if (Area(b) == 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool DamageTracker::Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return Area(a) > 0 && Area(b) > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

SDL_Rect DamageTracker::Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DamageTracker::Merge(std::vector<SDL_Rect>& rects, std::size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return Area(r) == 0; }),
                rects.end());
    if (maxRects == 0) maxRects = 1;
    if (rects.size() > kManyRects) {
        SDL_Rect all = rects.front();
        for (const SDL_Rect& r : rects) all = Union(all, r);
        rects.assign(1, all);
        return;
    }
    for (;;) {
        // Overlapping rectangles become one (a merged one may reach others: go again).
        bool merged = true;
        while (merged) {
            merged = false;
            for (std::size_t i = 0; i < rects.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    if (Overlap(rects[i], rects[j])) {
                        rects[i] = Union(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                        break;
                    }
        }
        if (rects.size() <= maxRects) return;
        // Too many: the two whose union adds the least area become one.
        std::size_t bi = 0, bj = 1;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t extra = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

std::vector<SDL_Rect> DamageTracker::Compare(std::vector<Mark> marks, const SDL_Rect& output) {
    std::vector<SDL_Rect> damage;
    if (!valid_) {
        valid_ = true;
        last_ = std::move(marks);
        if (Area(output) > 0) damage.push_back(output);
        return damage;
    }
    const bool same =
        marks.size() == last_.size() && std::equal(marks.begin(), marks.end(), last_.begin(),
                                                   [](const Mark& a, const Mark& b) { return a.id == b.id; });
    if (same) {
        last_ = std::move(marks);
        return damage;
    }

    // The last frame's marks by identity, each list in reverse drawing order (the earliest at the back).
    std::unordered_map<uint64_t, std::vector<int>> byId;
    byId.reserve(last_.size());
    for (int i = static_cast<int>(last_.size()) - 1; i >= 0; --i)
        byId[last_[static_cast<std::size_t>(i)].id].push_back(i);

    std::vector<char> lastKept(last_.size(), 0);
    std::vector<int> matchedLast;         // for each mark found again, its place in the last frame
    std::vector<std::size_t> matchedNow;  // and in this one
    for (std::size_t j = 0; j < marks.size(); ++j) {
        auto it = byId.find(marks[j].id);
        if (it == byId.end() || it->second.empty()) {
            damage.push_back(marks[j].bounds);  // new
            continue;
        }
        const int i = it->second.back();
        it->second.pop_back();
        lastKept[static_cast<std::size_t>(i)] = 1;
        matchedLast.push_back(i);
        matchedNow.push_back(j);
    }
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!lastKept[i]) damage.push_back(last_[i].bounds);  // gone

    // Marks found again but drawn in another order against the others: their rectangle is damaged.
    const std::vector<std::size_t> inOrder = LongestIncreasing(matchedLast);
    std::size_t k = 0;
    for (std::size_t m = 0; m < matchedLast.size(); ++m) {
        if (k < inOrder.size() && inOrder[k] == m) {
            ++k;
            continue;
        }
        damage.push_back(marks[matchedNow[m]].bounds);
    }

    last_ = std::move(marks);
    for (SDL_Rect& r : damage) r = Intersect(r, output);
    Merge(damage);
    return damage;
}

}  // namespace vx
