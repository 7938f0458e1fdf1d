/*
 * Turns a rectangle under an affine transform into a centre, side lengths, angle and bounds, then
 * into whole pixels. On false, MakeOutputQuad may leave the quad partly filled, so it must not be
 * used. PlaceUpright ignores angle and flip, so it fits only quads that IsTurned rejects.
 */
#include "platform/sdl/OutputQuad.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SpriteCache.h"

namespace vx {

bool MakeOutputQuad(const Rect& local, const Affine& m, OutputQuad& q) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.w) ||
        !std::isfinite(local.h))
        return false;
    const Vec2 p0 = m.Apply({local.x, local.y});
    const Vec2 px = m.Apply({local.x + local.w, local.y});
    const Vec2 py = m.Apply({local.x, local.y + local.h});
    const Vec2 ax = px - p0, ay = py - p0;
    q.w = std::hypot(ax.x, ax.y);
    q.h = std::hypot(ay.x, ay.y);
    if (!std::isfinite(q.w) || !std::isfinite(q.h) || q.w <= 0 || q.h <= 0) return false;
    q.cx = p0.x + (ax.x + ay.x) * 0.5f;
    q.cy = p0.y + (ax.y + ay.y) * 0.5f;
    q.angle = std::atan2(ax.y, ax.x) * 57.29577951308232f;
    // A negative cross product means mirrored axes: a left-right mirror, ax (-1, 0) and ay (0, 1),
    // gives -1 and comes out as 180 degrees plus flip.
    q.flip = ax.x * ay.y - ax.y * ay.x < 0;
    const float xs[4] = {p0.x, px.x, py.x, px.x + ay.x};
    const float ys[4] = {p0.y, px.y, py.y, px.y + ay.y};
    q.x0 = *std::min_element(xs, xs + 4);
    q.x1 = *std::max_element(xs, xs + 4);
    q.y0 = *std::min_element(ys, ys + 4);
    q.y1 = *std::max_element(ys, ys + 4);
    if (!std::isfinite(q.x0 + q.x1 + q.y0 + q.y1) || !std::isfinite(q.cx + q.cy + q.angle)) return false;
    return q.x0 > -kMaxOutputCoord && q.y0 > -kMaxOutputCoord && q.x1 < kMaxOutputCoord &&
           q.y1 < kMaxOutputCoord;
}

UprightPixels PlaceUpright(const OutputQuad& q, int sourceW, int sourceH) {
    UprightPixels p;
    const float left = q.cx - q.w * 0.5f, top = q.cy - q.h * 0.5f;
    p.x = static_cast<int>(std::lround(left));
    p.y = static_cast<int>(std::lround(top));
    if (sourceW > 0 && sourceH > 0 && std::fabs(q.w - static_cast<float>(sourceW)) < 1.0f &&
        std::fabs(q.h - static_cast<float>(sourceH)) < 1.0f) {
        p.w = sourceW;
        p.h = sourceH;
        p.pixelForPixel = true;
        return p;
    }
    // Both edges are rounded, not the width, so quads sharing an edge meet: 10.4 to 15.6 covers 10
    // up to 16, six pixels.
    p.w = std::max(0, static_cast<int>(std::lround(left + q.w)) - p.x);
    p.h = std::max(0, static_cast<int>(std::lround(top + q.h)) - p.y);
    return p;
}

int SpritePixels(float v) {
    // Written negated so that NaN also gives 1.
    if (!(v > 0)) return 1;
    if (v >= static_cast<float>(SpriteCache::kMaxSide))
        return SpriteCache::kMaxSide * 2;  // clamped by the cache
    // The slack absorbs float noise: 32.005 stays 32, while 32.5 becomes 33.
    return std::max(1, static_cast<int>(std::ceil(v - 0.01f)));
}

}  // namespace vx
