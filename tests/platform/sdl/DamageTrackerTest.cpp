/*
 * Checks how two successive lists of drawn marks are turned into the screen rectangles that need
 * redrawing. Each Compare measures the new list against the one from the call before, so the tests
 * first feed a baseline and then look at the second result. Merge is tested on its own, as the
 * step that reduces a set of rectangles to a few that do not overlap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DamageTracker.h"

namespace vx {
namespace {

using Mark = DamageTracker::Mark;
const SDL_Rect kOut{0, 0, 1000, 1000};

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// True only if a single rectangle contains all of r; two that cover it jointly do not count.
bool Covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& r) {
    for (const SDL_Rect& d : rects)
        if (r.x >= d.x && r.y >= d.y && r.x + r.w <= d.x + d.w && r.y + r.h <= d.y + d.h) return true;
    return false;
}

// Sums in 64 bits and counts overlapping parts twice, so it is exact only for rectangles that do
// not overlap, as Merge leaves them.
int64_t Area(const std::vector<SDL_Rect>& rects) {
    int64_t a = 0;
    for (const SDL_Rect& r : rects) a += static_cast<int64_t>(r.w) * r.h;
    return a;
}

// The three marks lie far apart, so damage to one can be told from damage to another.
const Mark kA{1, {10, 10, 50, 50}};
const Mark kB{2, {100, 100, 40, 40}};
const Mark kC{3, {500, 500, 20, 20}};

TEST(DamageTrackerTest, FirstFrameAndAfterResetAreWhole) {
    DamageTracker t;
    std::vector<SDL_Rect> d = t.Compare({kA, kB}, kOut);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(Same(d[0], kOut));
    // The call above stored its list as the new baseline, so the same list again yields no damage.
    EXPECT_TRUE(t.Compare({kA, kB}, kOut).empty());
    t.Reset();
    d = t.Compare({kA, kB}, kOut);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(Same(d[0], kOut));
}

TEST(DamageTrackerTest, DamagesWhatAppearedVanishedChangedOrWasReordered) {
    struct Case {
        const char* what;
        std::vector<Mark> before, after;
        std::vector<SDL_Rect> damaged;    // each must be covered
        std::vector<SDL_Rect> untouched;  // none may be touched
    };
    // Differs from kB in its first value as well as its place, so it matches nothing in the
    // earlier list: kB counts as vanished and this as appeared.
    const Mark movedB{4, {300, 300, 40, 40}};
    const std::vector<Case> cases = {
        {"nothing changed", {kA, kB, kC}, {kA, kB, kC}, {}, {kA.bounds, kB.bounds, kC.bounds}},
        {"one appeared on top", {kA, kB}, {kA, kB, kC}, {kC.bounds}, {kA.bounds, kB.bounds}},
        {"one appeared below the others", {kB, kC}, {kA, kB, kC}, {kA.bounds}, {kB.bounds, kC.bounds}},
        {"one vanished", {kA, kB, kC}, {kA, kC}, {kB.bounds}, {kA.bounds, kC.bounds}},
        {"one moved: old and new place",
         {kA, kB, kC},
         {kA, movedB, kC},
         {kB.bounds, movedB.bounds},
         {kA.bounds, kC.bounds}},
        {"two swapped in drawing order", {kA, kB, kC}, {kA, kC, kB}, {}, {kA.bounds}},
        {"a duplicate went", {kA, kA, kB}, {kA, kB}, {kA.bounds}, {kB.bounds}},
    };
    for (const Case& c : cases) {
        DamageTracker t;
        t.Compare(c.before, kOut);
        const std::vector<SDL_Rect> d = t.Compare(c.after, kOut);
        // Tests for coverage, not equality, so the tracker may return larger or joined rectangles
        // as long as they stay off the untouched marks.
        for (const SDL_Rect& r : c.damaged) EXPECT_TRUE(Covers(d, r)) << c.what;
        for (const SDL_Rect& r : c.untouched)
            for (const SDL_Rect& x : d) EXPECT_FALSE(DamageTracker::Overlap(x, r)) << c.what;
    }
    // A swap damages one of the two (the order of the other against the rest is kept).
    DamageTracker t;
    t.Compare({kA, kB, kC}, kOut);
    const std::vector<SDL_Rect> d = t.Compare({kA, kC, kB}, kOut);
    EXPECT_TRUE(Covers(d, kB.bounds) || Covers(d, kC.bounds));
}

TEST(DamageTrackerTest, DamageIsClippedToTheOutput) {
    DamageTracker t;
    // Uses up the first frame, which would otherwise report the whole output and hide the
    // clipping.
    t.Compare({}, kOut);
    const std::vector<SDL_Rect> d = t.Compare({{7, {-50, 990, 100, 100}}}, kOut);
    ASSERT_EQ(d.size(), 1u);
    // Horizontally -50 to 50 is cut to 0 to 50, and vertically 990 to 1090 is cut to 990 to 1000,
    // which leaves 50 by 10.
    EXPECT_TRUE(Same(d[0], SDL_Rect{0, 990, 50, 10}));
}

TEST(DamageTrackerTest, MergeJoinsOverlapsAndKeepsFewRectanglesCoveringEverything) {
    std::vector<SDL_Rect> rects = {{0, 0, 10, 10}, {5, 5, 10, 10}, {100, 100, 5, 5}, {0, 0, 0, 9}};
    DamageTracker::Merge(rects);
    ASSERT_EQ(rects.size(), 2u);  // the empty one is gone, the overlapping two are one
    EXPECT_TRUE(Covers(rects, {0, 0, 15, 15}));
    EXPECT_TRUE(Covers(rects, {100, 100, 5, 5}));

    // Many small far-apart rectangles: at most the limit, covering every one, without overlaps.
    std::vector<SDL_Rect> many, input;
    // Scatters 8 by 8 squares with a fixed formula, so every run gets the same input: i = 1 gives
    // (37, 91) and i = 10 gives (370, 10).
    for (int i = 0; i < 60; ++i) input.push_back({(i * 37) % 900, (i * 91) % 900, 8, 8});
    many = input;
    DamageTracker::Merge(many);
    EXPECT_LE(many.size(), DamageTracker::kMaxRects);
    for (const SDL_Rect& r : input) EXPECT_TRUE(Covers(many, r));
    for (std::size_t i = 0; i < many.size(); ++i)
        for (std::size_t j = i + 1; j < many.size(); ++j)
            EXPECT_FALSE(DamageTracker::Overlap(many[i], many[j]));
    EXPECT_LT(Area(many), 1000 * 1000);  // not simply one box around everything
}

}  // namespace
}  // namespace vx
