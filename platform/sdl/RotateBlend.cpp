#include "platform/sdl/RotateBlend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sdl/PixelLanes.h"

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

// The four taps of one sample, as two pairs of neighbours: (x, y) and (x + 1, y) in `top`, the row
// below in `bottom`, each the left one in its low half. Clear outside the picture.
struct Taps {
    uint64_t top = 0, bottom = 0;
};

[[gnu::always_inline]] inline Taps TapsAt(const Source& s, int64_t iu, int64_t iv) {
    Taps t;
    if (iu < -1 || iv < -1 || iu >= s.w || iv >= s.h) return t;
    const int tx = static_cast<int>(iu), ty = static_cast<int>(iv);
    // Both taps of both rows inside (a negative index wraps to a huge one and fails too).
    if (static_cast<uint64_t>(iu) < static_cast<uint64_t>(s.w - 1) &&
        static_cast<uint64_t>(iv) < static_cast<uint64_t>(s.h - 1)) {
        const uint8_t* r0 =
            s.base + static_cast<std::ptrdiff_t>(ty) * s.pitch + static_cast<std::ptrdiff_t>(tx) * 4;
        std::memcpy(&t.top, r0, 8);
        std::memcpy(&t.bottom, r0 + s.pitch, 8);
        return t;
    }
    // On the picture's border: the texels beyond it are clear.
    t.top = Texel(s.base, s.pitch, s.w, s.h, tx, ty) | uint64_t{Texel(s.base, s.pitch, s.w, s.h, tx + 1, ty)}
                                                           << 32;
    t.bottom = Texel(s.base, s.pitch, s.w, s.h, tx, ty + 1) |
               uint64_t{Texel(s.base, s.pitch, s.w, s.h, tx + 1, ty + 1)} << 32;
    return t;
}

inline bool Clear(const Taps& t) {
    return ((t.top | t.bottom) & 0xFF000000FF000000ull) == 0;
}

// Two pixels at a time (PixelLanes.h): every step is the same integer arithmetic as the one-pixel path
// below, so the pixels are the same.
using lanes::FloorDiv255;
using lanes::SumTaps;
using lanes::U16x8;
using lanes::U8x8;
using lanes::Widen;

// Two samples (their taps and 8-bit filter weights) tinted: each one's straight colour and its alpha.
inline U16x8 SamplePair(const Taps& a, const Taps& b, uint16_t fxa, uint16_t fya, uint16_t fxb, uint16_t fyb,
                        U16x8 tint) {
    const auto ga = static_cast<uint16_t>(256 - fxa), gb = static_cast<uint16_t>(256 - fxb);
    const U16x8 wa = {ga, ga, ga, ga, fxa, fxa, fxa, fxa}, wb = {gb, gb, gb, gb, fxb, fxb, fxb, fxb};
    const U16x8 ta = Widen(a.top) * wa, tb = Widen(b.top) * wb;
    const U16x8 ua = Widen(a.bottom) * wa, ub = Widen(b.bottom) * wb;
    // Across: each sample's left tap and right tap summed, rounded.
    const U16x8 t = SumTaps(ta, tb);
    const U16x8 u = SumTaps(ua, ub);
    // Down, then the tint (the alpha's and the colour's, 255 where untinted, which keeps a channel).
    const auto hya = static_cast<uint16_t>(256 - fya), hyb = static_cast<uint16_t>(256 - fyb);
    const U16x8 m = (t * U16x8{hya, hya, hya, hya, hyb, hyb, hyb, hyb} +
                     u * U16x8{fya, fya, fya, fya, fyb, fyb, fyb, fyb} + 128) >>
                    8;
    return FloorDiv255(m * tint + 127);
}

// Two straight colours with their alphas (as SamplePair gives them) blended over the two pixels at `d`.
template <bool kArgb>
inline void BlendOverPair(uint32_t* d, U16x8 c) {
    if (c[3] == 0 && c[7] == 0) return;
    const U16x8 alpha = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
    const U16x8 over =
        (c & U16x8{0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0}) | U16x8{0, 0, 0, 255, 0, 0, 0, 255};
    uint64_t dst;
    std::memcpy(&dst, d, 8);
    U8x8 dstBytes;
    std::memcpy(&dstBytes, &dst, 8);
    const U16x8 under = __builtin_convertvector(dstBytes, U16x8);
    // What is there times the rest, rounded as Div255 rounds: a pixel whose alpha came to 0 stays.
    const U16x8 sum = over * alpha + under * (255 - alpha) + 128;
    U8x8 out = __builtin_convertvector((sum + (sum >> 8)) >> 8, U8x8);
    if constexpr (!kArgb) {
        out[3] = dstBytes[3];
        out[7] = dstBytes[7];
    }
    std::memcpy(d, &out, 8);
}

inline uint16_t Weight(int64_t f) {
    return static_cast<uint16_t>((f & (kOne - 1)) >> (kFrac - 8));
}

inline U16x8 TintLanes(Tint8 tint, bool tinted) {
    const auto b = static_cast<uint16_t>(tinted ? tint.b : 255),
               g = static_cast<uint16_t>(tinted ? tint.g : 255),
               r = static_cast<uint16_t>(tinted ? tint.r : 255), a = static_cast<uint16_t>(tint.a);
    return U16x8{b, g, r, a, b, g, r, a};
}

// One sample's straight colour and alpha, as the pairs give them (the one left over at a row's end).
inline uint32_t SampleOne(const Taps& t, int64_t fu, int64_t fv, U16x8 tint) {
    const U16x8 c = SamplePair(t, Taps{}, Weight(fu), Weight(fv), 0, 0, tint);
    const U8x8 bytes = __builtin_convertvector(c, U8x8);
    uint64_t both;
    std::memcpy(&both, &bytes, 8);
    return static_cast<uint32_t>(both);
}

// One row's span [xa, xz) of target pixels, the source position of the first at fu, fv (16.16) and
// stepping by dux, dvx. `kTinted`: the colour is tinted (else only the alpha is scaled by `ta`);
// `kArgb`: the target keeps an alpha of its own, blended as SDL blends it (else its top byte stays).
template <bool kTinted, bool kArgb>
void BlendRow(uint32_t* row, int xa, int xz, int64_t fu, int64_t fv, int64_t dux, int64_t dvx,
              const Source& s, Tint8 tint) {
    const uint32_t ta = tint.a, tr = tint.r, tg = tint.g, tb = tint.b;
    const U16x8 lanes = {static_cast<uint16_t>(kTinted ? tb : 255), static_cast<uint16_t>(kTinted ? tg : 255),
                         static_cast<uint16_t>(kTinted ? tr : 255), static_cast<uint16_t>(ta),
                         static_cast<uint16_t>(kTinted ? tb : 255), static_cast<uint16_t>(kTinted ? tg : 255),
                         static_cast<uint16_t>(kTinted ? tr : 255), static_cast<uint16_t>(ta)};
    int x = xa;
    for (; x + 1 < xz; x += 2, fu += 2 * dux, fv += 2 * dvx) {
        const int64_t fu1 = fu + dux, fv1 = fv + dvx;
        const Taps a = TapsAt(s, fu >> kFrac, fv >> kFrac), b = TapsAt(s, fu1 >> kFrac, fv1 >> kFrac);
        if (Clear(a) && Clear(b)) continue;
        BlendOverPair<kArgb>(row + x,
                             SamplePair(a, b, Weight(fu), Weight(fv), Weight(fu1), Weight(fv1), lanes));
    }
    for (; x < xz; ++x, fu += dux, fv += dvx) {
        const Taps t = TapsAt(s, fu >> kFrac, fv >> kFrac);
        if (Clear(t)) continue;
        const uint32_t p00 = static_cast<uint32_t>(t.top), p10 = static_cast<uint32_t>(t.top >> 32);
        const uint32_t p01 = static_cast<uint32_t>(t.bottom), p11 = static_cast<uint32_t>(t.bottom >> 32);
        const uint64_t fx = static_cast<uint64_t>((fu & (kOne - 1)) >> (kFrac - 8));
        const uint64_t fy = static_cast<uint64_t>((fv & (kOne - 1)) >> (kFrac - 8));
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

namespace {

// Where a turned picture's samples lie on the target: its rows and columns inside the clip, and for
// each row the span of pixels the picture can reach and the source position of its first pixel.
struct Walk {
    Source s{};
    int y0 = 0, y1 = 0, xb0 = 0, xb1 = 0;  // rows and columns visited
    double u0 = 0, v0 = 0, ux = 0, uy = 0, vx = 0, vy = 0;
    double rowLo = 0, rowHi = 0, disc = 0, cu = 0, cv = 0, qa = 0;
    int64_t dux = 0, dvx = 0;

    // Row y's pixels in [lo, hi) that the picture can reach, [xa, xz), and the source position at xa.
    // Each row steps from its own first pixel, wherever the clip starts, so a pixel is the same
    // whether its row is drawn whole or clipped. False when the row has none.
    bool Row(int y, int lo, int hi, int& xa, int& xz, int64_t& fu, int64_t& fv) const {
        const double py = y + 0.5;
        const double ru = u0 + uy * py, rv = v0 + vy * py;  // at x = 0 (pixel centre 0.5 added below)
        // Where the bilinear footprint touches the source: coordinates in (-0.5, size + 0.5).
        double from = rowLo, to = rowHi;
        Narrow(ru + ux * 0.5, ux, -0.5, s.w + 0.5, from, to);
        Narrow(rv + vx * 0.5, vx, -0.5, s.h + 0.5, from, to);
        if (!(from < to)) return false;
        const int xs = static_cast<int>(std::floor(from));
        xa = std::max(lo, xs);
        xz = std::min(hi, static_cast<int>(std::ceil(to)));
        if (disc > 0 && qa > 1e-12) {
            // The sample at x is (ru + ux t, rv + vx t) with t = x + 0.5: inside the disc where
            // qa t^2 + qb t + qc <= 0.
            const double du = ru - cu, dv = rv - cv;
            const double qb = 2 * (ux * du + vx * dv), qc = du * du + dv * dv - disc * disc;
            const double d = qb * qb - 4 * qa * qc;
            if (d < 0) return false;
            const double root = std::sqrt(d);
            const double tlo = (-qb - root) / (2 * qa), thi = (-qb + root) / (2 * qa);
            if (tlo > xz || thi < xa) return false;
            xa = static_cast<int>(std::max(static_cast<double>(xa), std::floor(tlo - 0.5) - 1));
            xz = static_cast<int>(std::min(static_cast<double>(xz), std::ceil(thi - 0.5) + 2));
        }
        if (xa >= xz) return false;
        // Sample positions are shifted half a texel so that texel centres sit on whole numbers.
        fu = std::llround((ru + ux * (xs + 0.5) - 0.5) * kOne) + dux * (xa - xs);
        fv = std::llround((rv + vx * (xs + 0.5) - 0.5) * kOne) + dvx * (xa - xs);
        return true;
    }
};

// False when there is nothing to draw (or the picture cannot be drawn this way).
bool MakeWalk(int dstW, int dstH, const SDL_Rect& clip, const SDL_Surface& src, const TurnedQuad& q,
              Walk& w) {
    if (src.w <= 0 || src.h <= 0 || !(q.w > 0) || !(q.h > 0)) return false;
    if (!std::isfinite(q.cx + q.cy + q.w + q.h + q.angle)) return false;
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dstW), cy1 = std::min(clip.y + clip.h, dstH);
    if (cx0 >= cx1 || cy0 >= cy1) return false;

    // Target pixel centre (x + 0.5, y + 0.5) to source pixel coordinates: turn back, unflip, scale.
    const double rad = static_cast<double>(q.angle) * 0.017453292519943295;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double sx = src.w / static_cast<double>(q.w), sy = src.h / static_cast<double>(q.h);
    const double flip = q.flipV ? -1.0 : 1.0;
    // local = R(-angle) * (p - c): lx = cs*dx + sn*dy, ly = -sn*dx + cs*dy
    w.ux = cs * sx;
    w.uy = sn * sx;  // du per target x, per target y
    w.vx = -sn * sy * flip;
    w.vy = cs * sy * flip;  // dv per target x, per target y
    w.u0 = src.w * 0.5 - (w.ux * q.cx + w.uy * q.cy);
    w.v0 = src.h * 0.5 - (w.vx * q.cx + w.vy * q.cy);

    // Bounding box of the turned quad, to visit only the rows it covers. The filter reaches half a
    // texel past the picture's edge, which is many target pixels when it is stretched.
    const double hw = q.w * 0.5 * (1 + 1.0 / src.w), hh = q.h * 0.5 * (1 + 1.0 / src.h);
    const double ex = std::fabs(cs) * hw + std::fabs(sn) * hh + 1,
                 ey = std::fabs(sn) * hw + std::fabs(cs) * hh + 1;
    w.y0 = std::max(cy0, static_cast<int>(std::floor(q.cy - ey)));
    w.y1 = std::min(cy1, static_cast<int>(std::ceil(q.cy + ey)));
    w.xb0 = std::max(cx0, static_cast<int>(std::floor(q.cx - ex)));
    w.xb1 = std::min(cx1, static_cast<int>(std::ceil(q.cx + ex)));
    if (w.y0 >= w.y1 || w.xb0 >= w.xb1) return false;

    w.s = Source{static_cast<const uint8_t*>(src.pixels), src.w, src.h, src.pitch};
    w.dux = std::llround(w.ux * kOne);
    w.dvx = std::llround(w.vx * kOne);
    // The disc of the picture's pixels that are not clear, widened by the reach of the filter's taps
    // (a sample further out than reach + sqrt(2) from the centre has only clear taps, which are skipped
    // anyway); in source coordinates, as the samples are.
    w.disc = q.reach > 0 ? q.reach + 1.5 : 0;
    w.cu = src.w * 0.5;
    w.cv = src.h * 0.5;
    w.qa = w.ux * w.ux + w.vx * w.vx;
    constexpr double kFar = 1 << 30;
    w.rowLo = std::clamp(std::floor(q.cx - ex), -kFar, kFar);
    w.rowHi = std::clamp(std::ceil(q.cx + ex), -kFar, kFar);
    return true;
}

}  // namespace

bool BlendTurned(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, const TurnedQuad& q,
                 Tint8 tint, int rowPhase, int rowStep) {
    if (!CanBlendInto(dst) || src.format->format != SDL_PIXELFORMAT_ARGB8888 || !src.pixels) return false;
    if (tint.a == 0 || rowStep < 1) return true;
    Walk w;
    if (!MakeWalk(dst.w, dst.h, clip, src, q, w)) return true;
    auto* dbase = static_cast<uint8_t*>(dst.pixels);
    const bool argbTarget = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const auto blendRow = tinted ? (argbTarget ? BlendRow<true, true> : BlendRow<true, false>)
                                 : (argbTarget ? BlendRow<false, true> : BlendRow<false, false>);
    const int first = w.y0 + ((rowPhase - w.y0) % rowStep + rowStep) % rowStep;
    for (int y = first; y < w.y1; y += rowStep) {
        int xa = 0, xz = 0;
        int64_t fu = 0, fv = 0;
        if (!w.Row(y, w.xb0, w.xb1, xa, xz, fu, fv)) continue;
        auto* row = reinterpret_cast<uint32_t*>(dbase + static_cast<std::ptrdiff_t>(y) * dst.pitch);
        blendRow(row, xa, xz, fu, fv, w.dux, w.dvx, w.s, tint);
    }
    return true;
}

namespace {

// A sample's straight colour and alpha, or (kPremultiplied) its colour times its alpha, rounded.
template <bool kPremultiplied>
inline U16x8 Kept(U16x8 c) {
    if constexpr (kPremultiplied)
        return FloorDiv255(c * __builtin_shufflevector(c, U16x8{255}, 3, 3, 3, 8, 7, 7, 7, 8) + 127);
    return c;
}

template <bool kPremultiplied>
bool SampleRows(uint32_t* out, const SDL_Rect& rect, int rowFrom, int rowTo, const SDL_Surface& src,
                const TurnedQuad& q, Tint8 tint) {
    if (src.format->format != SDL_PIXELFORMAT_ARGB8888 || !src.pixels || rect.w <= 0 || rect.h <= 0)
        return false;
    rowFrom = std::max(rowFrom, 0);
    rowTo = std::min(rowTo, rect.h);
    for (int r = rowFrom; r < rowTo; ++r)
        std::fill_n(out + static_cast<std::ptrdiff_t>(r) * rect.w, rect.w, 0u);
    Walk w;
    if (tint.a == 0 || rowFrom >= rowTo ||
        !MakeWalk(rect.x + rect.w, rect.y + rect.h,
                  SDL_Rect{rect.x, rect.y + rowFrom, rect.w, rowTo - rowFrom}, src, q, w))
        return true;
    const U16x8 lanes = TintLanes(tint, tint.r != 255 || tint.g != 255 || tint.b != 255);
    for (int y = w.y0; y < w.y1; ++y) {
        int xa = 0, xz = 0;
        int64_t fu = 0, fv = 0;
        if (!w.Row(y, w.xb0, w.xb1, xa, xz, fu, fv)) continue;
        uint32_t* row = out + static_cast<std::ptrdiff_t>(y - rect.y) * rect.w - rect.x;
        int x = xa;
        for (; x + 1 < xz; x += 2, fu += 2 * w.dux, fv += 2 * w.dvx) {
            const int64_t fu1 = fu + w.dux, fv1 = fv + w.dvx;
            const Taps a = TapsAt(w.s, fu >> kFrac, fv >> kFrac), b = TapsAt(w.s, fu1 >> kFrac, fv1 >> kFrac);
            if (Clear(a) && Clear(b)) continue;
            const U8x8 bytes =
                __builtin_convertvector(Kept<kPremultiplied>(SamplePair(a, b, Weight(fu), Weight(fv),
                                                                        Weight(fu1), Weight(fv1), lanes)),
                                        U8x8);
            std::memcpy(row + x, &bytes, 8);
        }
        if (x < xz) {
            const Taps t = TapsAt(w.s, fu >> kFrac, fv >> kFrac);
            if (!Clear(t)) {
                if constexpr (kPremultiplied) {
                    const U8x8 bytes = __builtin_convertvector(
                        Kept<true>(SamplePair(t, Taps{}, Weight(fu), Weight(fv), 0, 0, lanes)), U8x8);
                    std::memcpy(row + x, &bytes, 4);
                } else {
                    row[x] = SampleOne(t, fu, fv, lanes);
                }
            }
        }
    }
    return true;
}

}  // namespace

bool SampleTurned(uint32_t* out, const SDL_Rect& rect, int rowFrom, int rowTo, const SDL_Surface& src,
                  const TurnedQuad& q, Tint8 tint) {
    return SampleRows<false>(out, rect, rowFrom, rowTo, src, q, tint);
}

bool BlendSampled(SDL_Surface& dst, const SDL_Rect& clip, const uint32_t* samples, const SDL_Rect& rect) {
    if (!CanBlendInto(dst)) return false;
    const int x0 = std::max({clip.x, rect.x, 0}), y0 = std::max({clip.y, rect.y, 0});
    const int x1 = std::min({clip.x + clip.w, rect.x + rect.w, dst.w}),
              y1 = std::min({clip.y + clip.h, rect.y + rect.h, dst.h});
    const bool argb = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = y0; y < y1; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst.pixels) +
                                              static_cast<std::ptrdiff_t>(y) * dst.pitch);
        const uint32_t* c = samples + static_cast<std::ptrdiff_t>(y - rect.y) * rect.w - rect.x;
        int x = x0;
        for (; x + 1 < x1; x += 2) {
            uint64_t pair;
            std::memcpy(&pair, c + x, 8);
            if ((pair & 0xFF000000FF000000ull) == 0) continue;
            if (argb)
                BlendOverPair<true>(d + x, Widen(pair));
            else
                BlendOverPair<false>(d + x, Widen(pair));
        }
        if (x < x1 && c[x] >> 24 != 0) {
            const uint32_t a = c[x] >> 24, under = d[x];
            const uint64_t out = Div255((Spread(c[x]) | kAlphaLane) * a + Spread(under) * (255 - a));
            d[x] = argb ? Pack(out) : (Pack(out) & 0x00FFFFFFu) | (under & 0xFF000000u);
        }
    }
    return true;
}

SoftGrid SoftGridFor(const SDL_Rect& rect, int shift) {
    SoftGrid g;
    g.shift = shift;
    g.x = (rect.x >> shift) - 1;
    g.y = (rect.y >> shift) - 1;
    g.w = std::max(0, ((rect.x + rect.w - 1) >> shift) + 2 - g.x);
    g.h = std::max(0, ((rect.y + rect.h - 1) >> shift) + 2 - g.y);
    if (rect.w <= 0 || rect.h <= 0) g.w = g.h = 0;
    return g;
}

bool SampleTurnedSoft(uint32_t* out, const SoftGrid& grid, int rowFrom, int rowTo, const SDL_Surface& src,
                      const TurnedQuad& q, Tint8 tint) {
    if (grid.shift < 1 || grid.shift > 3) return false;
    // On the grid's own pixels: the output made 2^shift times smaller, its first cell at (0, 0), so a
    // cell's centre is the centre of the block of output pixels it stands for.
    const float k = static_cast<float>(1 << grid.shift);
    TurnedQuad small = q;
    small.cx = q.cx / k - static_cast<float>(grid.x);
    small.cy = q.cy / k - static_cast<float>(grid.y);
    small.w = q.w / k;
    small.h = q.h / k;
    return SampleRows<true>(out, SDL_Rect{0, 0, grid.w, grid.h}, rowFrom, rowTo, src, small, tint);
}

namespace {

// Where output pixel x falls between the cells' centres: the cell left of it (on the whole output)
// and the right one's weight out of 16. Cell i's centre is at (i + 0.5) * 2^shift, so the pixel's
// centre x + 0.5 lies (2x + 1 - 2^shift) / 2^(shift + 1) cells past cell 0's.
template <int kShift>
inline int CellOf(int x, uint16_t& weight) {
    const int p = 2 * x + 1 - (1 << kShift);
    weight = static_cast<uint16_t>((p & ((2 << kShift) - 1)) << (3 - kShift));
    return p >> (kShift + 1);
}

// One or two premultiplied colours with their alphas blended over the pixels at `d`: colour * 255 +
// under * (255 - alpha), over 255 rounded (exact for a colour no more than its alpha).
template <bool kArgb>
inline void SoftOver(uint32_t* d, U16x8 over, bool two) {
    if ((over[3] | over[7]) == 0) return;
    uint64_t under = 0;
    std::memcpy(&under, d, two ? 8 : 4);
    const U16x8 rest = 255 - __builtin_shufflevector(over, over, 3, 3, 3, 3, 7, 7, 7, 7);
    const U16x8 sum = over * 255 + Widen(under) * rest + 128;
    U8x8 out = __builtin_convertvector((sum + (sum >> 8)) >> 8, U8x8);
    if constexpr (!kArgb) {
        U8x8 was;
        std::memcpy(&was, &under, 8);
        out[3] = was[3];
        out[7] = was[7];
    }
    std::memcpy(d, &out, two ? 8 : 4);
}

// Rows y0..y1-1, pixels x0..x1-1 (all inside what the grid covers) of a soft grid blended over `dst`.
template <int kShift, bool kArgb>
void BlendSoftRows(SDL_Surface& dst, int x0, int x1, int y0, int y1, const uint32_t* samples,
                   const SoftGrid& g) {
    // One row of cells between two rows of the grid, in 16-bit lanes (each cell's four channels times
    // their weights out of 16): what the row's pixels are then drawn from.
    thread_local std::vector<U16x8> between;
    uint16_t unused = 0;
    const int first = CellOf<kShift>(x0, unused), last = CellOf<kShift>(x1 - 1, unused) + 1;
    const int cells = last - first + 1;
    between.resize(static_cast<std::size_t>(cells + 1) / 2 + 1);
    auto* v = reinterpret_cast<uint16_t*>(between.data());  // four lanes a cell
    for (int y = y0; y < y1; ++y) {
        uint16_t fy = 0;
        const int j = CellOf<kShift>(y, fy) - g.y;
        const uint32_t* r0 = samples + static_cast<std::ptrdiff_t>(j) * g.w + (first - g.x);
        const uint32_t* r1 = r0 + g.w;
        const auto gy = static_cast<uint16_t>(16 - fy);
        int c = 0;
        bool any = false;
        for (; c + 1 < cells; c += 2) {
            uint64_t a, b;
            std::memcpy(&a, r0 + c, 8);
            std::memcpy(&b, r1 + c, 8);
            const U16x8 m = Widen(a) * gy + Widen(b) * fy;
            std::memcpy(v + 4 * c, &m, 16);
            any = any || ((a | b) & 0xFF000000FF000000ull) != 0;
        }
        if (c < cells) {
            const U16x8 m = Widen(r0[c]) * gy + Widen(r1[c]) * fy;
            std::memcpy(v + 4 * c, &m, 8);
            any = any || ((r0[c] | r1[c]) >> 24) != 0;
        }
        if (!any) continue;
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst.pixels) +
                                              static_cast<std::ptrdiff_t>(y) * dst.pitch);
        // Two pixels at a time: each one's left and right cells, weighted, then blended over what is
        // there (the colour premultiplied: colour * 255 + under * (255 - alpha), over 255 rounded).
        // The first and last pixels on their own; between them each cell's block of 2^shift pixels
        // with the same weights every time, two pixels at a time.
        auto alone = [&](int x) {
            uint16_t f = 0;
            const int i = CellOf<kShift>(x, f) - first;
            U16x8 l{}, r{};
            std::memcpy(&l, v + 4 * i, 8);
            std::memcpy(&r, v + 4 * (i + 1), 8);
            const auto gl = static_cast<uint16_t>(16 - f);
            SoftOver<kArgb>(d + x, (l * gl + r * f + 128) >> 8, false);
        };
        constexpr int k = 1 << kShift;
        const int xa = std::min(x1, (x0 + k - 1) & ~(k - 1)), xz = std::max(xa, x1 & ~(k - 1));
        for (int x = x0; x < xa; ++x) alone(x);
        for (int x = xa; x < xz; x += k) {
            const uint16_t* at = v + 4 * ((x >> kShift) - 1 - first);  // the cell before x's, then x's
            U16x8 lo, hi;
            std::memcpy(&lo, at, 16);      // cells i - 1 and i
            std::memcpy(&hi, at + 4, 16);  // cells i and i + 1
            if constexpr (kShift == 1) {
                SoftOver<kArgb>(
                    d + x,
                    (lo * U16x8{4, 4, 4, 4, 12, 12, 12, 12} + hi * U16x8{12, 12, 12, 12, 4, 4, 4, 4} + 128) >>
                        8,
                    true);
            } else if constexpr (kShift == 2) {
                const U16x8 before = __builtin_shufflevector(lo, lo, 0, 1, 2, 3, 0, 1, 2, 3),
                            own = __builtin_shufflevector(lo, lo, 4, 5, 6, 7, 4, 5, 6, 7),
                            after = __builtin_shufflevector(hi, hi, 4, 5, 6, 7, 4, 5, 6, 7);
                SoftOver<kArgb>(d + x,
                                (before * U16x8{6, 6, 6, 6, 2, 2, 2, 2} +
                                 own * U16x8{10, 10, 10, 10, 14, 14, 14, 14} + 128) >>
                                    8,
                                true);
                SoftOver<kArgb>(d + x + 2,
                                (own * U16x8{14, 14, 14, 14, 10, 10, 10, 10} +
                                 after * U16x8{2, 2, 2, 2, 6, 6, 6, 6} + 128) >>
                                    8,
                                true);
            } else {
                for (int m = 0; m < k; ++m) alone(x + m);
            }
        }
        for (int x = xz; x < x1; ++x) alone(x);
    }
}

}  // namespace

bool BlendSoft(SDL_Surface& dst, const SDL_Rect& clip, const uint32_t* samples, const SoftGrid& g) {
    if (!CanBlendInto(dst) || g.shift < 1 || g.shift > 3) return false;
    // The pixels whose four cells are all inside the grid: from the second cell's block to the end of
    // the last but one's.
    const int x0 = std::max({clip.x, 0, (g.x + 1) << g.shift}),
              y0 = std::max({clip.y, 0, (g.y + 1) << g.shift});
    const int x1 = std::min({clip.x + clip.w, dst.w, (g.x + g.w - 1) << g.shift}),
              y1 = std::min({clip.y + clip.h, dst.h, (g.y + g.h - 1) << g.shift});
    if (x0 >= x1 || y0 >= y1) return true;
    const bool argb = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    switch (g.shift) {
        case 1:
            (argb ? BlendSoftRows<1, true> : BlendSoftRows<1, false>)(dst, x0, x1, y0, y1, samples, g);
            break;
        case 2:
            (argb ? BlendSoftRows<2, true> : BlendSoftRows<2, false>)(dst, x0, x1, y0, y1, samples, g);
            break;
        default:
            (argb ? BlendSoftRows<3, true> : BlendSoftRows<3, false>)(dst, x0, x1, y0, y1, samples, g);
            break;
    }
    return true;
}

void TintSoft(uint32_t* out, const uint32_t* cells, std::size_t count, Tint8 tint) {
    auto by = [&](uint8_t c) { return static_cast<uint16_t>((c * tint.a + 127) / 255); };
    const uint16_t b = by(tint.b), g = by(tint.g), r = by(tint.r), a = tint.a;
    const U16x8 light = {b, g, r, a, b, g, r, a};
    // A colour no more than its alpha stays so: each is scaled by no more than the alpha is.
    std::size_t i = 0;
    for (; i + 1 < count; i += 2) {
        uint64_t pair;
        std::memcpy(&pair, cells + i, 8);
        const U8x8 bytes = __builtin_convertvector(FloorDiv255(Widen(pair) * light + 127), U8x8);
        std::memcpy(out + i, &bytes, 8);
    }
    if (i < count) {
        const U8x8 bytes = __builtin_convertvector(FloorDiv255(Widen(cells[i]) * light + 127), U8x8);
        std::memcpy(out + i, &bytes, 4);
    }
}

SoftError SoftRoundTrip(const SDL_Surface& src, int shift, int rowFrom, int rowTo) {
    SoftError e;
    if (!src.pixels || src.format->format != SDL_PIXELFORMAT_ARGB8888 || shift < 1 || shift > 3) return e;
    const int k = 1 << shift;
    rowFrom = std::max(rowFrom, 0);
    rowTo = std::min(rowTo, src.h);
    const auto* base = static_cast<const uint8_t*>(src.pixels);
    auto texel = [&](int x, int y) { return Texel(base, src.pitch, src.w, src.h, x, y); };
    // Premultiplied, in Spread's lanes.
    auto premultiplied = [](uint32_t p) {
        const uint64_t a = p >> 24;
        return (FloorDiv255(Spread(p & 0x00FFFFFFu) * a + 0x007F007F007F007Full) & ~kAlphaLane) | (a << 48);
    };
    // A cell: the four texels around its block's centre averaged, then premultiplied.
    auto cell = [&](int i, int j) {
        const int x = i * k + k / 2 - 1, y = j * k + k / 2 - 1;
        const uint64_t sum = Spread(texel(x, y)) + Spread(texel(x + 1, y)) + Spread(texel(x, y + 1)) +
                             Spread(texel(x + 1, y + 1));
        return premultiplied(Pack(((sum + 0x0002000200020002ull) >> 2) & kLanes));
    };
    const int firstCell = ((1 - k) >> (shift + 1)),
              cells = ((2 * (src.w - 1) + 1 - k) >> (shift + 1)) + 2 - firstCell;
    std::vector<uint64_t> top(static_cast<std::size_t>(std::max(cells, 0))), bottom(top.size());
    int rowsOf = INT_MIN / 2;
    for (int y = rowFrom; y < rowTo; ++y) {
        const int py = 2 * y + 1 - k, j = py >> (shift + 1);
        const uint64_t fy = static_cast<uint64_t>((py & (2 * k - 1)) << (3 - shift));
        if (j != rowsOf) {
            const bool next = j == rowsOf + 1;
            if (next) top.swap(bottom);
            for (int c = 0; c < cells; ++c) {
                if (!next) top[c] = cell(firstCell + c, j);
                bottom[c] = cell(firstCell + c, j + 1);
            }
            rowsOf = j;
        }
        const auto* row =
            reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * src.pitch);
        for (int x = 0; x < src.w; ++x) {
            const int px = 2 * x + 1 - k, i = (px >> (shift + 1)) - firstCell;
            if ((row[x] | top[i] | top[i + 1] | bottom[i] | bottom[i + 1]) == 0) continue;  // all clear
            const uint64_t fx = static_cast<uint64_t>((px & (2 * k - 1)) << (3 - shift));
            const uint64_t up = (top[i] * (16 - fx) + top[i + 1] * fx) * (16 - fy) +
                                (bottom[i] * (16 - fx) + bottom[i + 1] * fx) * fy;
            const uint64_t back = ((up + kHalfLanes) >> 8) & kLanes;
            const uint64_t own = premultiplied(row[x]);
            const int da = static_cast<int>(back >> 48) - static_cast<int>(own >> 48);
            int worst = 0;
            for (int lane = 0; lane < 48; lane += 16) {
                const int dc =
                    static_cast<int>((back >> lane) & 0xFFu) - static_cast<int>((own >> lane) & 0xFFu);
                worst = std::max({worst, std::abs(dc), std::abs(dc - da)});
            }
            e.max = std::max(e.max, worst);
            e.sum += worst;
        }
        e.pixels += src.w;
    }
    return e;
}

bool SoftBears(const SoftError& all) {
    return all.pixels > 0 && all.max <= kSoftMax &&
           static_cast<double>(all.sum) <= kSoftMean * static_cast<double>(all.pixels);
}

int SoftShiftMeasured(const SDL_Surface& src, const std::function<SoftError(int shift)>& roundTrip) {
    int shift = 0;
    for (int tried = 1; tried <= 2 && shift == tried - 1; ++tried)
        if (SoftBears(roundTrip ? roundTrip(tried) : SoftRoundTrip(src, tried, 0, src.h))) shift = tried;
    return shift;
}

namespace {
// What a surface's userdata points at when its soft rule is known: one tag a shift.
constexpr int kSoftTags[3] = {0, 1, 2};
}  // namespace

const void* SoftTag(int shift) {
    return &kSoftTags[std::clamp(shift, 0, 2)];
}

int SoftShiftOfTag(const void* tag) {
    for (const int& t : kSoftTags)
        if (tag == &t) return t;
    return -1;
}

void KeepSoftShift(SDL_Surface& pixels, int shift) {
    pixels.userdata = const_cast<void*>(SoftTag(shift));
}

int KeptSoftShift(const SDL_Surface& pixels) {
    return SoftShiftOfTag(pixels.userdata);
}

}  // namespace vx
