#include "platform/sdl/StretchBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/PixelLanes.h"

namespace vx {

namespace {

constexpr int kFrac = 16;  // fixed point: 16.16

using lanes::FloorDiv255;
using lanes::SumTaps;
using lanes::U16x8;
using lanes::U8x8;
using lanes::Widen;

// Where one target column (or row) samples the source: the texel left of (above) the sample, -1 to
// size - 1, and the weight of the one right of (below) it, 0 to 256 (so a weight and its rest stay in
// a lane times 255).
struct Step {
    int at = 0;
    uint16_t f = 0;
};

// The step of target pixel `px` over a source side of `size` texels placed at `origin` and `scale`
// texels a target pixel; `at` below -1 or at `size` or more for a sample that touches no texel. With
// `repeat` the sample is held inside the outermost texels' centres (its taps never leave the picture),
// and a pixel whose centre is outside the picture samples nothing.
Step StepAt(int px, double origin, double scale, int size, bool repeat) {
    double u = (px + 0.5 - origin) * scale - 0.5;
    if (repeat) {
        if (!(u >= -0.5) || !(u < size - 0.5)) return Step{-2, 0};
        if (size == 1 || u <= 0) return Step{0, 0};
        if (u >= size - 1) return Step{size - 2, 256};
    }
    if (!(u > -2)) return Step{-2, 0};
    if (!(u < size)) return Step{size, 0};
    const auto fixed = static_cast<int64_t>(std::llround(u * (1 << kFrac)));
    return Step{static_cast<int>(fixed >> kFrac), static_cast<uint16_t>((fixed & ((1 << kFrac) - 1)) >> 8)};
}

// Two texels, (at, at + 1) of a row of `w`, either outside the row clear; from a row of none, clear.
inline uint64_t TexelPair(const uint32_t* row, int at, int w) {
    if (!row) return 0;
    if (at >= 0 && at + 1 < w) {
        uint64_t both;
        std::memcpy(&both, row + at, 8);
        return both;
    }
    const uint64_t left = at >= 0 && at < w ? row[at] : 0;
    const uint64_t right = at + 1 >= 0 && at + 1 < w ? row[at + 1] : 0;
    return left | right << 32;
}

constexpr uint64_t kAlphas = 0xFF000000FF000000ull;

// One target row: columns [0, n) of `cols` (their first at `out`), sampling the source rows `r0` and
// `r1` (either null: beyond the picture) with the weight `fy` of r1, times `tint` (255 in a lane
// keeps it). `kArgb`: the target keeps an alpha of its own, blended as SDL blends it (else its top
// byte stays).
template <bool kArgb>
void BlendRow(uint32_t* out, const Step* cols, int n, const uint32_t* r0, const uint32_t* r1, int sw,
              uint16_t fy, U16x8 tint) {
    const auto gy = static_cast<uint16_t>(256 - fy);
    int i = 0;
    for (; i < n; i += 2) {
        const Step a = cols[i];
        const Step b = i + 1 < n ? cols[i + 1] : Step{-2, 0};  // past the row's end: clear
        const uint64_t at = TexelPair(r0, a.at, sw), ab = TexelPair(r1, a.at, sw);
        const uint64_t bt = b.at >= -1 ? TexelPair(r0, b.at, sw) : 0,
                       bb = b.at >= -1 ? TexelPair(r1, b.at, sw) : 0;
        if (((at | ab | bt | bb) & kAlphas) == 0) continue;
        const auto ga = static_cast<uint16_t>(256 - a.f), gb = static_cast<uint16_t>(256 - b.f);
        const U16x8 wa = {ga, ga, ga, ga, a.f, a.f, a.f, a.f}, wb = {gb, gb, gb, gb, b.f, b.f, b.f, b.f};
        const U16x8 ta = Widen(at) * wa, tb = Widen(bt) * wb;
        const U16x8 ua = Widen(ab) * wa, ub = Widen(bb) * wb;
        // Across (each sample's left and right texel), then down, rounded as BlendTurned rounds.
        const U16x8 t = SumTaps(ta, tb);
        const U16x8 u = SumTaps(ua, ub);
        U16x8 c = (t * gy + u * fy + 128) >> 8;
        c = FloorDiv255(c * tint + 127);  // times the tint over 255, rounded
        if (c[3] == 0 && c[7] == 0) continue;
        uint32_t* d = out + i;
        const int pair = i + 1 < n ? 2 : 1;
        uint64_t under = 0;
        std::memcpy(&under, d, static_cast<std::size_t>(pair) * 4);
        U8x8 result;
        if (c[3] == 255 && c[7] == 255) {
            result = __builtin_convertvector(c, U8x8);
        } else {
            const U16x8 alpha = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
            const U16x8 over = (c & U16x8{0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0}) |
                               U16x8{0, 0, 0, 255, 0, 0, 0, 255};
            const U16x8 sum = over * alpha + Widen(under) * (255 - alpha) + 128;
            result = __builtin_convertvector((sum + (sum >> 8)) >> 8, U8x8);
        }
        uint64_t done;
        std::memcpy(&done, &result, 8);
        if constexpr (!kArgb) done = (done & ~kAlphas) | (under & kAlphas);
        std::memcpy(d, &done, static_cast<std::size_t>(pair) * 4);
    }
}

}  // namespace

bool BlendStretched(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, const StretchRect& to,
                    Tint8 tint, int rowPhase, int rowStep, StretchEdges edges) {
    if (!CanBlendInto(dst) || src.format->format != SDL_PIXELFORMAT_ARGB8888 || !src.pixels) return false;
    if (tint.a == 0 || rowStep < 1 || src.w <= 0 || src.h <= 0) return true;
    if (!(to.w > 0) || !(to.h > 0) || !std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.w) ||
        !std::isfinite(to.h))
        return true;
    const double sx = src.w / static_cast<double>(to.w), sy = src.h / static_cast<double>(to.h);
    const bool repeat = edges == StretchEdges::Repeat;
    // The target pixels whose samples can touch a texel (a pixel's filter reaches one texel out).
    const double left = std::max({static_cast<double>(clip.x), 0.0, std::floor(to.x - 1.0 / sx - 1)});
    const double top = std::max({static_cast<double>(clip.y), 0.0, std::floor(to.y - 1.0 / sy - 1)});
    const double right = std::min({static_cast<double>(clip.x) + clip.w, static_cast<double>(dst.w),
                                   std::ceil(static_cast<double>(to.x) + to.w + 1.0 / sx + 1)});
    const double bottom = std::min({static_cast<double>(clip.y) + clip.h, static_cast<double>(dst.h),
                                    std::ceil(static_cast<double>(to.y) + to.h + 1.0 / sy + 1)});
    if (!(left < right) || !(top < bottom)) return true;
    const int x0 = static_cast<int>(left), x1 = static_cast<int>(right);
    const int y0 = static_cast<int>(top), y1 = static_cast<int>(bottom);
    // The columns' steps, once: those whose sample touches no texel are left out at either end.
    std::vector<Step> cols;
    cols.reserve(static_cast<std::size_t>(x1 - x0));
    int xa = x1;
    for (int x = x0; x < x1; ++x) {
        const Step s = StepAt(x, to.x, sx, src.w, repeat);
        if (s.at < -1 || s.at >= src.w) continue;
        if (cols.empty()) xa = x;
        cols.push_back(s);
    }
    if (cols.empty()) return true;
    const int n = static_cast<int>(cols.size());  // consecutive: a sample moves on as x does
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const auto tb = static_cast<uint16_t>(tinted ? tint.b : 255),
               tg = static_cast<uint16_t>(tinted ? tint.g : 255),
               tr = static_cast<uint16_t>(tinted ? tint.r : 255), ta = static_cast<uint16_t>(tint.a);
    const U16x8 lanes = {tb, tg, tr, ta, tb, tg, tr, ta};
    const bool argb = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    const auto row = argb ? BlendRow<true> : BlendRow<false>;
    auto* dbase = static_cast<uint8_t*>(dst.pixels);
    const auto* sbase = static_cast<const uint8_t*>(src.pixels);
    auto srcRow = [&](int v) -> const uint32_t* {
        if (v < 0 || v >= src.h) return nullptr;
        return reinterpret_cast<const uint32_t*>(sbase + static_cast<std::ptrdiff_t>(v) * src.pitch);
    };
    const int first = y0 + ((rowPhase - y0) % rowStep + rowStep) % rowStep;
    for (int y = first; y < y1; y += rowStep) {
        const Step s = StepAt(y, to.y, sy, src.h, repeat);
        if (s.at < -1 || s.at >= src.h) continue;
        auto* out = reinterpret_cast<uint32_t*>(dbase + static_cast<std::ptrdiff_t>(y) * dst.pitch) + xa;
        row(out, cols.data(), n, srcRow(s.at), srcRow(s.at + 1), src.w, s.f, lanes);
    }
    return true;
}

}  // namespace vx
