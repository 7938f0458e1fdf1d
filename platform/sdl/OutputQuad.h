#pragma once
// Where a laid-out rectangle lands on the output, and the pixel sizes its picture is made at: one set of
// rules for the renderer that draws it and for the sprite requests that make its pictures ahead, so a
// picture made ahead is the one drawn.
#include "platform/scene/Math.h"

namespace vx {

// Pictures reaching further out than this (in output pixels) are not drawn.
constexpr float kMaxOutputCoord = 1e6f;

struct OutputQuad {
    float cx = 0, cy = 0, w = 0, h = 0, angle = 0;  // centre, side lengths, turn in degrees
    bool flip = false;                              // mirrored
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;           // bounds in output pixels
};

// `local` under `m` (local units to output pixels); false when it has no area, is not a finite shape or
// reaches beyond kMaxOutputCoord.
bool MakeOutputQuad(const Rect& local, const Affine& m, OutputQuad& q);
// Drawn turned or mirrored rather than as an upright copy.
inline bool IsTurned(const OutputQuad& q) {
    return q.flip || q.angle >= 0.01f || q.angle <= -0.01f;
}
// The whole pixels an upright copy covers, the same with every renderer (SDL's software renderer would
// cut a fractional rectangle's corner and size down separately, up to a pixel short, where a GPU draws
// the fraction). A picture whose pixels were made for its size (less than a pixel bigger or smaller,
// as sprites and glyph lines are) goes pixel for pixel at its rounded corner; any other one is
// stretched over the pixels whose centres its quad covers (none when it is thinner than a pixel there).
struct UprightPixels {
    int x = 0, y = 0, w = 0, h = 0;
    bool pixelForPixel = false;
};
UprightPixels PlaceUpright(const OutputQuad& q, int sourceW, int sourceH);
// The whole pixels a side of `v` output pixels is made at (at least 1; the sprite cache scales down
// what is over its limit).
int SpritePixels(float v);

}  // namespace vx
