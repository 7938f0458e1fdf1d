#include "platform/sdl/RotateBlend.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr int kFrac = 16;  // fixed point: 16.16
constexpr int64_t kOne = int64_t{1} << kFrac;

// A pixel's four channels spread over the four 16-bit lanes of one 64-bit word (blue, red, green,
// alpha from the low lane up), so that one multiply scales all four at once: a channel times a weight
// of at most 256 stays inside its lane.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
constexpr uint64_t kHalfLanes = 0x0080008000800080ull;  // a half in every lane, for rounding
constexpr uint64_t kAlphaLane = 0x00FF000000000000ull;

inline uint64_t Spread(uint32_t p) {
    return (p | (uint64_t{p} << 24)) & kLanes;
}
inline uint32_t Pack(uint64_t s) {
    return static_cast<uint32_t>((s & 0x00FF00FFu) | ((s >> 24) & 0xFF00FF00u));
}
// a * (256 - f) + b * f over 256, rounded, in every lane; f in 0..256.
inline uint64_t Lerp(uint64_t a, uint64_t b, uint64_t f) {
    return ((a * (256 - f) + b * f + kHalfLanes) >> 8) & kLanes;
}
// Every lane divided by 255, rounded to nearest; exact for lanes up to 255 * 255 (a blend's two
// products, whose weights sum to 255).
inline uint64_t Div255(uint64_t x) {
    x += kHalfLanes;
    x += (x >> 8) & kLanes;
    return (x >> 8) & kLanes;
}

// The (x, y) texel of a straight-alpha picture, or clear outside it.
inline uint32_t Texel(const uint8_t* base, int pitch, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch)[x];
}

// The x interval [lo, hi) of a row over which coord(x) = start + step * x stays inside [min, max).
void Narrow(double start, double step, double min, double max, double& lo, double& hi) {
    if (std::fabs(step) < 1e-12) {
        if (start < min || start >= max) hi = lo;  // nothing of the row
        return;
    }
    double a = (min - start) / step, b = (max - start) / step;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

struct Source {
    const uint8_t* base;
    int w, h, pitch;
};

// One row's span [xa, xz) of target pixels, the source position of the first at fu, fv (16.16) and
// stepping by dux, dvx. `kTinted`: the colour is tinted (else only the alpha is scaled by `ta`);
// `kArgb`: the target keeps an alpha of its own, blended as SDL blends it (else its top byte stays).
template <bool kTinted, bool kArgb>
void BlendRow(uint32_t* row, int xa, int xz, int64_t fu, int64_t fv, int64_t dux, int64_t dvx,
              const Source& s, Tint8 tint) {
    const uint32_t ta = tint.a, tr = tint.r, tg = tint.g, tb = tint.b;
    const int64_t sw = s.w, sh = s.h;
    for (int x = xa; x < xz; ++x, fu += dux, fv += dvx) {
        const int64_t iu = fu >> kFrac, iv = fv >> kFrac;
        if (iu < -1 || iv < -1 || iu >= sw || iv >= sh) continue;
        const int tx = static_cast<int>(iu), ty = static_cast<int>(iv);
        const uint64_t fx = static_cast<uint64_t>((fu & (kOne - 1)) >> (kFrac - 8));
        const uint64_t fy = static_cast<uint64_t>((fv & (kOne - 1)) >> (kFrac - 8));
        uint32_t p00, p10, p01, p11;
        // Both taps of both rows inside (a negative index wraps to a huge one and fails too).
        if (static_cast<uint64_t>(iu) < static_cast<uint64_t>(sw - 1) &&
            static_cast<uint64_t>(iv) < static_cast<uint64_t>(sh - 1)) {
            const auto* r0 =
                reinterpret_cast<const uint32_t*>(s.base + static_cast<std::ptrdiff_t>(ty) * s.pitch) + tx;
            const auto* r1 =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + s.pitch);
            p00 = r0[0];
            p10 = r0[1];
            p01 = r1[0];
            p11 = r1[1];
        } else {  // on the picture's border: the texels beyond it are clear
            p00 = Texel(s.base, s.pitch, s.w, s.h, tx, ty);
            p10 = Texel(s.base, s.pitch, s.w, s.h, tx + 1, ty);
            p01 = Texel(s.base, s.pitch, s.w, s.h, tx, ty + 1);
            p11 = Texel(s.base, s.pitch, s.w, s.h, tx + 1, ty + 1);
        }
        if ((p00 | p10 | p01 | p11) >> 24 == 0) continue;  // clear all round
        const uint64_t m = Lerp(Lerp(Spread(p00), Spread(p10), fx), Lerp(Spread(p01), Spread(p11), fx), fy);
        const auto a = static_cast<uint32_t>((m >> 48) * ta + 127) / 255;
        if (a == 0) continue;
        uint64_t c = m & ~kAlphaLane;
        if constexpr (kTinted) {
            const uint64_t b = ((c & 0xFFu) * tb + 127) / 255, r = (((c >> 16) & 0xFFu) * tr + 127) / 255,
                           g = (((c >> 32) & 0xFFu) * tg + 127) / 255;
            c = b | (r << 16) | (g << 32);
        }
        // The alpha lane of the picture's side is 255, so the same sum gives a + d.a * (255 - a) / 255.
        const uint32_t d = row[x];
        const uint64_t out = Div255((c | kAlphaLane) * a + Spread(d) * (255 - a));
        row[x] = kArgb ? Pack(out) : (Pack(out) & 0x00FFFFFFu) | (d & 0xFF000000u);
    }
}

}  // namespace

float ClearBeyond(const SDL_Surface& src) {
    if (!src.pixels || src.format->format != SDL_PIXELFORMAT_ARGB8888) return 0;
    const double cx = src.w * 0.5, cy = src.h * 0.5;
    double far2 = 0;
    for (int y = 0; y < src.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * src.pitch);
        int first = 0, last = src.w - 1;
        while (first <= last && row[first] >> 24 == 0) ++first;
        while (last >= first && row[last] >> 24 == 0) --last;
        if (first > last) continue;
        const double dy = y + 0.5 - cy;
        const double dx = std::max(std::fabs(first + 0.5 - cx), std::fabs(last + 0.5 - cx));
        far2 = std::max(far2, dx * dx + dy * dy);
    }
    return static_cast<float>(std::sqrt(far2));
}

namespace {

// Every lane (as Spread lays them out) divided by 255, rounded down as SDL divides; exact for lanes
// up to 255 * 255.
inline uint64_t FloorDiv255(uint64_t x) {
    x += 0x0001000100010001ull + ((x >> 8) & kLanes);
    return (x >> 8) & kLanes;
}

}  // namespace

bool BlendTinted(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, int x, int y, Tint8 tint) {
    if (!CanBlendInto(dst) || src.format->format != SDL_PIXELFORMAT_ARGB8888 || !src.pixels) return false;
    const int x0 = std::max({clip.x, x, 0}), y0 = std::max({clip.y, y, 0});
    const int x1 = std::min({clip.x + clip.w, x + src.w, dst.w}),
              y1 = std::min({clip.y + clip.h, y + src.h, dst.h});
    const bool keepAlpha = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    // SDL's modulation: each channel times the tint, rounded down.
    uint32_t ma[256], mrgb[256][3];
    for (uint32_t v = 0; v < 256; ++v) {
        ma[v] = v * tint.a / 255;
        mrgb[v][0] = (v * tint.r / 255) << 16;
        mrgb[v][1] = (v * tint.g / 255) << 8;
        mrgb[v][2] = v * tint.b / 255;
    }
    for (int ty = y0; ty < y1; ++ty) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst.pixels) +
                                              static_cast<std::ptrdiff_t>(ty) * dst.pitch) +
                  x0;
        const auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                                           static_cast<std::ptrdiff_t>(ty - y) * src.pitch) +
                         (x0 - x);
        for (int n = x1 - x0; n > 0; --n, ++d, ++sp) {
            const uint32_t p = *sp;
            const uint32_t sa = ma[p >> 24];
            if (sa == 0) continue;
            const uint32_t rgb = mrgb[(p >> 16) & 0xFFu][0] | mrgb[(p >> 8) & 0xFFu][1] | mrgb[p & 0xFFu][2];
            if (sa == 255) {
                const uint32_t out = 0xFF000000u | rgb;
                *d = keepAlpha ? out : (out | (*d & 0xFF000000u));
                continue;
            }
            // Then SDL's blend: the colour premultiplied by the alpha, plus what is there times the
            // rest, every channel in its own lane.
            const uint32_t q = *d;
            const uint64_t over = FloorDiv255(Spread(rgb) * sa) | (uint64_t{sa} << 48);
            const uint32_t out = Pack(over + FloorDiv255(Spread(q) * (255 - sa)));
            *d = keepAlpha ? out : (out & 0x00FFFFFFu) | (q & 0xFF000000u);
        }
    }
    return true;
}

bool CanBlendInto(const SDL_Surface& dst) {
    const uint32_t f = dst.format->format;
    return dst.pixels && (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
}

bool BlendTurned(SDL_Surface& dst, const SDL_Rect& clipIn, const SDL_Surface& src, const TurnedQuad& q,
                 Tint8 tint, int rowPhase, int rowStep) {
    if (!CanBlendInto(dst) || src.format->format != SDL_PIXELFORMAT_ARGB8888 || !src.pixels) return false;
    if (src.w <= 0 || src.h <= 0 || !(q.w > 0) || !(q.h > 0) || tint.a == 0 || rowStep < 1) return true;
    if (!std::isfinite(q.cx + q.cy + q.w + q.h + q.angle)) return true;
    SDL_Rect clip = clipIn;
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dst.w), cy1 = std::min(clip.y + clip.h, dst.h);
    if (cx0 >= cx1 || cy0 >= cy1) return true;

    // Target pixel centre (x + 0.5, y + 0.5) to source pixel coordinates: turn back, unflip, scale.
    const double rad = static_cast<double>(q.angle) * 0.017453292519943295;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double sx = src.w / static_cast<double>(q.w), sy = src.h / static_cast<double>(q.h);
    const double flip = q.flipV ? -1.0 : 1.0;
    // local = R(-angle) * (p - c): lx = cs*dx + sn*dy, ly = -sn*dx + cs*dy
    const double ux = cs * sx, uy = sn * sx;                 // du per target x, per target y
    const double vx = -sn * sy * flip, vy = cs * sy * flip;  // dv per target x, per target y
    const double u0 = src.w * 0.5 - (ux * q.cx + uy * q.cy);
    const double v0 = src.h * 0.5 - (vx * q.cx + vy * q.cy);

    // Bounding box of the turned quad, to visit only the rows it covers. The filter reaches half a
    // texel past the picture's edge, which is many target pixels when it is stretched.
    const double hw = q.w * 0.5 * (1 + 1.0 / src.w), hh = q.h * 0.5 * (1 + 1.0 / src.h);
    const double ex = std::fabs(cs) * hw + std::fabs(sn) * hh + 1,
                 ey = std::fabs(sn) * hw + std::fabs(cs) * hh + 1;
    const int y0 = std::max(cy0, static_cast<int>(std::floor(q.cy - ey)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(q.cy + ey)));
    const int xb0 = std::max(cx0, static_cast<int>(std::floor(q.cx - ex)));
    const int xb1 = std::min(cx1, static_cast<int>(std::ceil(q.cx + ex)));
    if (y0 >= y1 || xb0 >= xb1) return true;

    const Source s{static_cast<const uint8_t*>(src.pixels), src.w, src.h, src.pitch};
    auto* dbase = static_cast<uint8_t*>(dst.pixels);
    const bool argbTarget = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const auto blendRow = tinted ? (argbTarget ? BlendRow<true, true> : BlendRow<true, false>)
                                 : (argbTarget ? BlendRow<false, true> : BlendRow<false, false>);
    const int64_t dux = std::llround(ux * kOne), dvx = std::llround(vx * kOne);

    // The disc of the picture's pixels that are not clear, widened by the reach of the filter's taps
    // (a sample further out than reach + sqrt(2) from the centre has only clear taps, which are skipped
    // anyway); in source coordinates, as the samples are.
    const double disc = q.reach > 0 ? q.reach + 1.5 : 0;
    const double cu = src.w * 0.5, cv = src.h * 0.5;
    const double qa = ux * ux + vx * vx;

    // Each row starts stepping from its own first pixel, wherever the clip starts, so a pixel is the
    // same whether its row is drawn whole or clipped.
    constexpr double kFar = 1 << 30;
    const double rowLo = std::clamp(std::floor(q.cx - ex), -kFar, kFar);
    const double rowHi = std::clamp(std::ceil(q.cx + ex), -kFar, kFar);
    int first = y0 + ((rowPhase - y0) % rowStep + rowStep) % rowStep;
    for (int y = first; y < y1; y += rowStep) {
        const double py = y + 0.5;
        const double ru = u0 + uy * py, rv = v0 + vy * py;  // at x = 0 (pixel centre 0.5 added below)
        // Where the bilinear footprint touches the source: coordinates in (-0.5, size + 0.5).
        double lo = rowLo, hi = rowHi;
        Narrow(ru + ux * 0.5, ux, -0.5, s.w + 0.5, lo, hi);
        Narrow(rv + vx * 0.5, vx, -0.5, s.h + 0.5, lo, hi);
        if (!(lo < hi)) continue;
        const int xs = static_cast<int>(std::floor(lo));
        int xa = std::max(xb0, xs);
        int xz = std::min(xb1, static_cast<int>(std::ceil(hi)));
        if (disc > 0 && qa > 1e-12) {
            // The sample at x is (ru + ux t, rv + vx t) with t = x + 0.5: inside the disc where
            // qa t^2 + qb t + qc <= 0.
            const double du = ru - cu, dv = rv - cv;
            const double qb = 2 * (ux * du + vx * dv), qc = du * du + dv * dv - disc * disc;
            const double d = qb * qb - 4 * qa * qc;
            if (d < 0) continue;
            const double root = std::sqrt(d);
            const double tlo = (-qb - root) / (2 * qa), thi = (-qb + root) / (2 * qa);
            if (tlo > xz || thi < xa) continue;
            xa = static_cast<int>(std::max(static_cast<double>(xa), std::floor(tlo - 0.5) - 1));
            xz = static_cast<int>(std::min(static_cast<double>(xz), std::ceil(thi - 0.5) + 2));
        }
        if (xa >= xz) continue;
        // Sample positions are shifted half a texel so that texel centres sit on whole numbers.
        const int64_t fu = std::llround((ru + ux * (xs + 0.5) - 0.5) * kOne) + dux * (xa - xs);
        const int64_t fv = std::llround((rv + vx * (xs + 0.5) - 0.5) * kOne) + dvx * (xa - xs);
        auto* row = reinterpret_cast<uint32_t*>(dbase + static_cast<std::ptrdiff_t>(y) * dst.pitch);
        blendRow(row, xa, xz, fu, fv, dux, dvx, s, tint);
    }
    return true;
}

}  // namespace vx
