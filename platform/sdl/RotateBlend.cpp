#include "platform/sdl/RotateBlend.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr int kFrac = 16;  // fixed point: 16.16
constexpr int64_t kOne = int64_t{1} << kFrac;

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

inline uint32_t Texel(const uint8_t* base, int pitch, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch)[x];
}

// Bilinear mix of four straight-alpha texels, fx and fy in 0..256.
inline uint32_t Mix4(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((p00 >> shift) & 0xFFu) * w00 + ((p10 >> shift) & 0xFFu) * w10 +
                           ((p01 >> shift) & 0xFFu) * w01 + ((p11 >> shift) & 0xFFu) * w11;
        out |= ((c + 32768u) >> 16) << shift;
    }
    return out;
}

}  // namespace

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

    // Bounding box of the turned quad, to visit only the rows it covers.
    const double hw = q.w * 0.5, hh = q.h * 0.5;
    const double ex = std::fabs(cs) * hw + std::fabs(sn) * hh + 1,
                 ey = std::fabs(sn) * hw + std::fabs(cs) * hh + 1;
    const int y0 = std::max(cy0, static_cast<int>(std::floor(q.cy - ey)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(q.cy + ey)));
    const int xb0 = std::max(cx0, static_cast<int>(std::floor(q.cx - ex)));
    const int xb1 = std::min(cx1, static_cast<int>(std::ceil(q.cx + ex)));
    if (y0 >= y1 || xb0 >= xb1) return true;

    const auto* sbase = static_cast<const uint8_t*>(src.pixels);
    auto* dbase = static_cast<uint8_t*>(dst.pixels);
    const int sw = src.w, sh = src.h, sp = src.pitch;
    const bool argbTarget = dst.format->format == SDL_PIXELFORMAT_ARGB8888;
    const int64_t dux = std::llround(ux * kOne), dvx = std::llround(vx * kOne);
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool plainTint = tr == 255 && tg == 255 && tb == 255;

    int first = y0 + ((rowPhase - y0) % rowStep + rowStep) % rowStep;
    for (int y = first; y < y1; y += rowStep) {
        const double py = y + 0.5;
        const double ru = u0 + uy * py, rv = v0 + vy * py;  // at x = 0 (pixel centre 0.5 added below)
        // Where the bilinear footprint touches the source: coordinates in (-0.5, size + 0.5).
        double lo = xb0, hi = xb1;
        Narrow(ru + ux * 0.5, ux, -0.5, sw + 0.5, lo, hi);
        Narrow(rv + vx * 0.5, vx, -0.5, sh + 0.5, lo, hi);
        const int xa = std::max(xb0, static_cast<int>(std::floor(lo)));
        const int xz = std::min(xb1, static_cast<int>(std::ceil(hi)));
        if (xa >= xz) continue;
        // Sample positions are shifted half a texel so that texel centres sit on whole numbers.
        int64_t fu = std::llround((ru + ux * (xa + 0.5) - 0.5) * kOne);
        int64_t fv = std::llround((rv + vx * (xa + 0.5) - 0.5) * kOne);
        auto* row = reinterpret_cast<uint32_t*>(dbase + static_cast<std::ptrdiff_t>(y) * dst.pitch);
        for (int x = xa; x < xz; ++x, fu += dux, fv += dvx) {
            const int64_t iu = fu >> kFrac, iv = fv >> kFrac;
            if (iu < -1 || iv < -1 || iu >= sw || iv >= sh) continue;
            const int tx = static_cast<int>(iu), ty = static_cast<int>(iv);
            const uint32_t fx = static_cast<uint32_t>((fu & (kOne - 1)) >> (kFrac - 8));
            const uint32_t fy = static_cast<uint32_t>((fv & (kOne - 1)) >> (kFrac - 8));
            uint32_t p;
            if (tx >= 0 && ty >= 0 && tx + 1 < sw && ty + 1 < sh) {
                const auto* r0 =
                    reinterpret_cast<const uint32_t*>(sbase + static_cast<std::ptrdiff_t>(ty) * sp) + tx;
                const auto* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + sp);
                if ((r0[0] | r0[1] | r1[0] | r1[1]) >> 24 == 0) continue;  // clear all round
                p = Mix4(r0[0], r0[1], r1[0], r1[1], fx, fy);
            } else {
                p = Mix4(Texel(sbase, sp, sw, sh, tx, ty), Texel(sbase, sp, sw, sh, tx + 1, ty),
                         Texel(sbase, sp, sw, sh, tx, ty + 1), Texel(sbase, sp, sw, sh, tx + 1, ty + 1), fx,
                         fy);
            }
            uint32_t a = ((p >> 24) * ta + 127) / 255;
            if (a == 0) continue;
            uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            if (!plainTint) {
                r = (r * tr + 127) / 255;
                g = (g * tg + 127) / 255;
                b = (b * tb + 127) / 255;
            }
            const uint32_t d = row[x];
            const uint32_t dr = (d >> 16) & 0xFFu, dg = (d >> 8) & 0xFFu, db = d & 0xFFu;
            const uint32_t ia = 255 - a;
            const uint32_t nr = (r * a + dr * ia + 127) / 255, ng = (g * a + dg * ia + 127) / 255,
                           nb = (b * a + db * ia + 127) / 255;
            uint32_t outA = d >> 24;
            if (argbTarget) outA = a + (outA * ia + 127) / 255;
            row[x] = (outA << 24) | (nr << 16) | (ng << 8) | nb;
        }
    }
    return true;
}

}  // namespace vx
