#pragma once
// Which parts of the output changed between two frames, found by comparing what each frame draws.
// A frame is a list of marks in drawing order, one for each thing drawn: an identity that covers
// everything that decides its pixels (what is drawn, where, how, inside which clip) and the output
// rectangle its pixels can reach. A mark that appeared or vanished damages its rectangle, and so does
// one that changed its place in the drawing order against the marks it still shares with the last
// frame. Any pixel outside the damage is covered by the same marks, in the same order, in both frames,
// so it is the same pixel.
//
// The damage is handed back as a few rectangles: overlapping ones merged, and nearby ones merged while
// there are more than kMaxRects.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

class DamageTracker {
public:
    static constexpr std::size_t kMaxRects = 12;

    struct Mark {
        uint64_t id = 0;
        SDL_Rect bounds{0, 0, 0, 0};
    };

    // Compares this frame's marks with the last frame's and keeps them for the next comparison; the
    // damaged rectangles, clipped to `output`. After Reset (and at first) the whole output.
    std::vector<SDL_Rect> Compare(std::vector<Mark> marks, const SDL_Rect& output);
    // Forgets the last frame: the next comparison damages everything.
    void Reset() { valid_ = false; }

    // Merges overlapping rectangles, then nearby ones until at most maxRects remain. Empty ones go.
    static void Merge(std::vector<SDL_Rect>& rects, std::size_t maxRects = kMaxRects);
    // The smallest rectangle holding both (an empty one holds nothing).
    static SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b);
    static bool Overlap(const SDL_Rect& a, const SDL_Rect& b);
    static SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b);

private:
    std::vector<Mark> last_;
    bool valid_ = false;
};

}  // namespace vx
