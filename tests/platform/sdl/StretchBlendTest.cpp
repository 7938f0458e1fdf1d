// Our stretched-picture blender against the turned blender drawing the same picture upright (itself
// held to an exact reference in RotateBlendTest) and against SDL's own scaled, modulated blit: shrunk
// and grown, placed between pixels, tinted and faded, into both target formats, whole or in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/StretchBlend.h"

using namespace vx;

namespace {

uint32_t& Px(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// Hard edges, soft alpha, clear holes and colour everywhere, up to its borders.
SurfacePtr Picture(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = (x + y) % 7 == 0       ? 0
                               : (x / 3 + y) % 5 == 0 ? 255u
                                                      : 80u + (x * 13 + y * 7) % 176;
            Px(*s, x, y) = (a << 24) | (static_cast<uint32_t>(x * 255 / w) << 16) |
                           (static_cast<uint32_t>(y * 255 / h) << 8) | 0x40u;
        }
    return s;
}

SurfacePtr Target(int w, int h, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Px(*s, x, y) = 0xFF000000u | static_cast<uint32_t>((x * 5 + y * 3) % 256) * 0x010101u;
    return s;
}

struct Difference {
    int most = 0;        // the largest difference of a channel
    double mean = 0;     // over every channel of every pixel
    int64_t pixels = 0;  // pixels that differ at all
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b, bool withAlpha) {
    Difference d;
    int64_t sum = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint32_t p = Px(const_cast<SDL_Surface&>(a), x, y),
                           q = Px(const_cast<SDL_Surface&>(b), x, y);
            if (p != q) ++d.pixels;
            for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
                const int c =
                    std::abs(static_cast<int>((p >> shift) & 0xFFu) - static_cast<int>((q >> shift) & 0xFFu));
                d.most = std::max(d.most, c);
                sum += c;
            }
        }
    d.mean = static_cast<double>(sum) / (static_cast<double>(a.w) * a.h * (withAlpha ? 4 : 3));
    return d;
}

struct Case {
    const char* name;
    int sw, sh;
    StretchRect to;
    Tint8 tint;
};

const Case kCases[] = {
    {"shrunk to a pop-in's first size", 120, 90, {31.3f, 17.6f, 66.0f, 49.5f}, {255, 255, 255, 245}},
    {"nearly its own size", 120, 90, {20.25f, 30.75f, 125.5f, 93.7f}, {255, 255, 255, 255}},
    {"grown three and a half times", 33, 49, {10.5f, 4.2f, 115.5f, 171.5f}, {0, 0, 0, 255}},
    {"odd sizes, tinted and faded", 37, 23, {5.9f, 7.1f, 151.3f, 61.7f}, {46, 209, 88, 140}},
    {"squeezed one way, stretched the other", 64, 64, {40.5f, 0.5f, 20.0f, 190.0f}, {255, 196, 0, 230}},
    {"reaching past the target's edges", 90, 90, {-40.3f, -25.8f, 260.0f, 250.0f}, {255, 255, 255, 200}},
};

}  // namespace

// Within 2/255 of the turned blender drawing it upright, and all but the same on average (the two filter
// alike, up to the rounding of a sample's position), in every case, into both formats.
TEST(StretchBlend, MatchesTheTurnedBlenderDrawingItUpright) {
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) +
                         (format == SDL_PIXELFORMAT_RGB888 ? ", RGB888" : ", ARGB8888"));
            SurfacePtr src = Picture(c.sw, c.sh);
            SurfacePtr ours = Target(180, 200, format), turned = Target(180, 200, format);
            const SDL_Rect clip{0, 0, 180, 200};
            ASSERT_TRUE(BlendStretched(*ours, clip, *src, c.to, c.tint));
            ASSERT_TRUE(BlendTurned(*turned, clip, *src,
                                    {c.to.x + c.to.w / 2, c.to.y + c.to.h / 2, c.to.w, c.to.h, 0}, c.tint));
            const Difference d = Compare(*ours, *turned, format == SDL_PIXELFORMAT_ARGB8888);
            EXPECT_LE(d.most, 2);
            EXPECT_LT(d.mean, 0.02);
            EXPECT_GT(Compare(*ours, *Target(180, 200, format), true).pixels, 500);  // it draws
        }
}

// What a player sees of the software renderer's own stretched, tinted copy of a texture: SDL repeats
// its edge texels, so a whole-pixel placement is compared inside the picture's border. SDL's filter
// samples a little off the pixel centres, which on this picture of hard texel-to-texel steps comes to
// within 6/255 anywhere and 2/255 on average.
TEST(StretchBlend, LooksAsSdlsScaledModulatedCopy) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = Picture(c.sw, c.sh);
        const int x = static_cast<int>(std::lround(c.to.x)), y = static_cast<int>(std::lround(c.to.y));
        const int w = static_cast<int>(std::lround(c.to.w)), h = static_cast<int>(std::lround(c.to.h));
        SurfacePtr ours = Target(180, 200), sdl = Target(180, 200);
        SDL_Rect at{x, y, w, h};
        if (x < 0 || y < 0 || x + w > 180 || y + h > 200) continue;  // SDL clips a scaled copy its own way
        {  // as the game's software renderer copies a texture: filtered, tinted, blended
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.get());
            ASSERT_NE(r, nullptr) << SDL_GetError();
            SDL_Texture* tex = SDL_CreateTextureFromSurface(r, src.get());
            ASSERT_NE(tex, nullptr) << SDL_GetError();
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(tex, c.tint.a);
            EXPECT_EQ(SDL_RenderCopy(r, tex, nullptr, &at), 0) << SDL_GetError();
            SDL_RenderPresent(r);
            SDL_DestroyTexture(tex);
            SDL_DestroyRenderer(r);
        }
        ASSERT_TRUE(BlendStretched(
            *ours, {0, 0, 180, 200}, *src,
            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
            c.tint));
        // Inside the border a texel's width in from each edge, where neither repeats nor fades an edge.
        const int bx = std::max(2, (w + c.sw - 1) / c.sw + 1), by = std::max(2, (h + c.sh - 1) / c.sh + 1);
        const SDL_Rect inner{x + bx, y + by, w - 2 * bx, h - 2 * by};
        SurfacePtr a(SDL_CreateRGBSurfaceWithFormat(0, inner.w, inner.h, 32, SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr b(SDL_CreateRGBSurfaceWithFormat(0, inner.w, inner.h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_SetSurfaceBlendMode(ours.get(), SDL_BLENDMODE_NONE);
        SDL_SetSurfaceBlendMode(sdl.get(), SDL_BLENDMODE_NONE);
        SDL_Rect from = inner;
        SDL_BlitSurface(ours.get(), &from, a.get(), nullptr);
        from = inner;
        SDL_BlitSurface(sdl.get(), &from, b.get(), nullptr);
        const Difference d = Compare(*a, *b, false);
        EXPECT_LE(d.most, 6);
        EXPECT_LT(d.mean, 2.0);
    }
}

// An opaque picture (a background standing in, small, for its sharp self) stretched with its edge texels
// repeated, as SDL stretches it: every pixel of its rectangle is covered, none beyond it, and the whole
// is within 2/255 of SDL's copy, edges included.
TEST(StretchBlend, AnOpaquePictureWithItsEdgesRepeatedCoversItsRectangleAsSdlDoes) {
    struct Opaque {
        const char* name;
        int sw, sh;
        SDL_Rect at;
    };
    const Opaque cases[] = {
        {"a background from an eighth of its size", 23, 25, {0, 0, 180, 200}},
        {"grown, beside the target's edges", 40, 30, {7, 11, 163, 150}},
        {"shrunk", 300, 260, {20, 30, 111, 97}},
        {"one texel wide", 1, 9, {60, 20, 40, 90}},
    };
    for (const Opaque& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = Picture(c.sw, c.sh);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) Px(*src, x, y) |= 0xFF000000u;
        SurfacePtr ours = Target(180, 200), sdl = Target(180, 200);
        const SurfacePtr bare = Target(180, 200);
        ASSERT_TRUE(BlendStretched(*ours, {0, 0, 180, 200}, *src,
                                   {static_cast<float>(c.at.x), static_cast<float>(c.at.y),
                                    static_cast<float>(c.at.w), static_cast<float>(c.at.h)},
                                   {255, 255, 255, 255}, 0, 1, StretchEdges::Repeat));
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.get());
        ASSERT_NE(r, nullptr) << SDL_GetError();
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, src.get());
        ASSERT_NE(tex, nullptr) << SDL_GetError();
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);  // as an opaque picture is copied
        EXPECT_EQ(SDL_RenderCopy(r, tex, nullptr, &c.at), 0) << SDL_GetError();
        SDL_RenderPresent(r);
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(r);
        int outsideChanged = 0, insideUnder = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 180; ++x) {
                const bool in = x >= c.at.x && x < c.at.x + c.at.w && y >= c.at.y && y < c.at.y + c.at.h;
                if (!in) outsideChanged += Px(*ours, x, y) != Px(*bare, x, y);
                if (in) insideUnder += Px(*ours, x, y) == Px(*bare, x, y);
            }
        EXPECT_EQ(outsideChanged, 0);
        EXPECT_LT(insideUnder, 20) << "what lay under it shows through";
        const Difference d = Compare(*ours, *sdl, false);
        EXPECT_LE(d.most, 2);  // (1/255 in these cases: the two filters differ by their rounding)
        EXPECT_LT(d.mean, 0.5);
    }
}

// Drawn in pieces (damaged rectangles of a frame, bands of rows on workers) it gives the pixels it
// gives drawn whole, and nothing outside the clip changes.
TEST(StretchBlend, PiecesAndBandsGiveTheWholePicture) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = Picture(c.sw, c.sh);
        SurfacePtr whole = Target(180, 200), pieces = Target(180, 200), bands = Target(180, 200);
        ASSERT_TRUE(BlendStretched(*whole, {0, 0, 180, 200}, *src, c.to, c.tint));
        for (int y = 0; y < 200; y += 37)
            for (int x = 0; x < 180; x += 29)
                ASSERT_TRUE(BlendStretched(*pieces, {x, y, 29, 37}, *src, c.to, c.tint));
        for (int phase = 0; phase < 3; ++phase)
            ASSERT_TRUE(BlendStretched(*bands, {0, 0, 180, 200}, *src, c.to, c.tint, phase, 3));
        SurfacePtr repeatedWhole = Target(180, 200), repeatedPieces = Target(180, 200);
        ASSERT_TRUE(
            BlendStretched(*repeatedWhole, {0, 0, 180, 200}, *src, c.to, c.tint, 0, 1, StretchEdges::Repeat));
        for (int y = 0; y < 200; y += 37)
            for (int x = 0; x < 180; x += 29)
                ASSERT_TRUE(BlendStretched(*repeatedPieces, {x, y, 29, 37}, *src, c.to, c.tint, 0, 1,
                                           StretchEdges::Repeat));
        EXPECT_EQ(Compare(*repeatedWhole, *repeatedPieces, true).pixels, 0);
        EXPECT_EQ(Compare(*whole, *pieces, true).pixels, 0);
        EXPECT_EQ(Compare(*whole, *bands, true).pixels, 0);

        SurfacePtr clipped = Target(180, 200);
        const SDL_Rect clip{50, 60, 41, 33};
        ASSERT_TRUE(BlendStretched(*clipped, clip, *src, c.to, c.tint));
        SurfacePtr bare = Target(180, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 180; ++x) {
                const bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                ASSERT_EQ(Px(*clipped, x, y), in ? Px(*whole, x, y) : Px(*bare, x, y)) << x << "," << y;
            }
    }
}

// Placements that draw nothing or next to nothing, and what it refuses: never a pixel outside the
// target, never a crash.
TEST(StretchBlend, EdgeCasesDrawNothingWrongAndRefuseOtherFormats) {
    SurfacePtr src = Picture(40, 30);
    const SurfacePtr bare = Target(64, 48);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Nothing {
        const char* name;
        StretchRect to;
        Tint8 tint;
    };
    const Nothing nothing[] = {
        {"off the target to the left", {-500, 10, 100, 30}, {255, 255, 255, 255}},
        {"off the target below", {10, 49, 100, 30}, {255, 255, 255, 255}},
        {"far away", {-1e30f, 1e30f, 100, 30}, {255, 255, 255, 255}},
        {"no width", {10, 10, 0, 30}, {255, 255, 255, 255}},
        {"a negative height", {10, 10, 30, -5}, {255, 255, 255, 255}},
        {"not a number", {nan, 10, 30, 30}, {255, 255, 255, 255}},
        {"an endless size", {0, 0, inf, 30}, {255, 255, 255, 255}},
        {"fully faded", {5, 5, 50, 30}, {255, 255, 255, 0}},
    };
    for (const Nothing& n : nothing) {
        SCOPED_TRACE(n.name);
        SurfacePtr dst = Target(64, 48);
        EXPECT_TRUE(BlendStretched(*dst, {0, 0, 64, 48}, *src, n.to, n.tint));
        EXPECT_EQ(Compare(*dst, *bare, true).pixels, 0);
    }
    {
        SCOPED_TRACE("a tiny scale touches a pixel or two and no more");
        SurfacePtr dst = Target(64, 48);
        EXPECT_TRUE(
            BlendStretched(*dst, {0, 0, 64, 48}, *src, {20.2f, 20.4f, 0.4f, 0.3f}, {255, 255, 255, 255}));
        EXPECT_LE(Compare(*dst, *bare, true).pixels, 4);
    }
    {
        SCOPED_TRACE("opaque and untinted: the source's own pixels where it stands pixel for pixel");
        SurfacePtr solid(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(solid.get(), nullptr, 0xFF4080C0u);
        SurfacePtr dst = Target(64, 48);
        EXPECT_TRUE(BlendStretched(*dst, {0, 0, 64, 48}, *solid, {10, 10, 32, 24}, {255, 255, 255, 255}));
        for (int y = 12; y < 32; ++y)
            for (int x = 12; x < 40; ++x) EXPECT_EQ(Px(*dst, x, y), 0xFF4080C0u) << x << "," << y;
    }
    SurfacePtr wrongTarget(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(BlendStretched(*wrongTarget, {0, 0, 64, 48}, *src, {0, 0, 40, 30}, {}));
    SurfacePtr wrongSource(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888));
    SurfacePtr dst = Target(64, 48);
    EXPECT_FALSE(BlendStretched(*dst, {0, 0, 64, 48}, *wrongSource, {0, 0, 40, 30}, {}));
}
