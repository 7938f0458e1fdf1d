// Our turned-picture blender against the same picture drawn the slow way: every target pixel mapped
// back in double precision, sampled bilinearly, tinted and blended. Within 4/255 everywhere, for turns,
// flips, stretches, tints and clips; nothing is drawn outside the clip or the picture's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SdlHandles.h"

using namespace vx;

namespace {

// Steps rows by pitch, which counts bytes and may include padding, so indexing by width alone
// could land in the wrong row. It does no bounds check, and the surface must hold 32-bit pixels.
uint32_t& Px(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// A picture with hard edges, soft alpha and colour everywhere: what catches an off-by-one in the spans
// or the filter.
SurfacePtr Picture(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every seventh diagonal is fully clear. Elsewhere alpha is 80 plus a remainder of 0
            // to 175, so it stays within 80 to 255 and fits its byte. The pixel at (1, 0) gets 80
            // + 13 = 93.
            const uint32_t a = (x + y) % 7 == 0 ? 0 : static_cast<uint32_t>(80 + (x * 13 + y * 7) % 176);
            Px(*s, x, y) = (a << 24) | (static_cast<uint32_t>(x * 255 / w) << 16) |
                           (static_cast<uint32_t>(y * 255 / h) << 8) | 0x40u;
        }
    return s;
}

// An opaque grey pattern that depends only on the position, so two calls give identical surfaces.
// The tests rely on this to start both drawings from the same pixels and to rebuild the untouched
// state. Multiplying by 0x010101 copies one grey level into all three colour channels.
SurfacePtr Target(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Px(*s, x, y) = 0xFF000000u | static_cast<uint32_t>((x * 5 + y * 3) % 256) * 0x010101u;
    return s;
}

double Channel(uint32_t p, int shift) {
    return static_cast<double>((p >> shift) & 0xFFu);
}

// The reference drawing. It walks the target pixels inside both the clip and the surface, finds
// where each falls in the picture, and blends there. Having no spans or fixed-point steps, it
// shares none of the shortcuts that a fast blender could get wrong.
void SlowBlend(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, const TurnedQuad& q, Tint8 t) {
    const double rad = q.angle * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    // Texels outside the picture read as clear black, so the picture's border fades out over one
    // texel instead of ending hard.
    auto texel = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) + y * src.pitch)[x];
    };
    for (int y = std::max(0, clip.y); y < std::min(dst.h, clip.y + clip.h); ++y)
        for (int x = std::max(0, clip.x); x < std::min(dst.w, clip.x + clip.w); ++x) {
            const double dx = x + 0.5 - q.cx, dy = y + 0.5 - q.cy;
            // Turning by the opposite angle brings the target offset back into the picture's own
            // axes. The flip is applied after that, so it mirrors the picture itself and not the
            // turned result.
            const double lx = c * dx + s * dy, ly = (q.flipV ? -1 : 1) * (-s * dx + c * dy);
            // The half subtracted puts texel centres on whole numbers. For a 25-texel picture
            // drawn 50 wide, the left edge lx = -25 gives u = -0.5, midway between the clear
            // outside and the first texel.
            const double u = (lx + q.w / 2) * src.w / q.w - 0.5, v = (ly + q.h / 2) * src.h / q.h - 0.5;
            if (u <= -1 || v <= -1 || u >= src.w || v >= src.h) continue;
            // Rounding down matters because u can lie between -1 and 0: -0.3 must give texel -1
            // with fraction 0.7, where a plain cast would give texel 0 and a negative weight.
            const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
            const double fx = u - ix, fy = v - iy;
            double ch[4];
            for (int k = 0; k < 4; ++k) {
                const int sh = 8 * k;
                ch[k] = Channel(texel(ix, iy), sh) * (1 - fx) * (1 - fy) +
                        Channel(texel(ix + 1, iy), sh) * fx * (1 - fy) +
                        Channel(texel(ix, iy + 1), sh) * (1 - fx) * fy +
                        Channel(texel(ix + 1, iy + 1), sh) * fx * fy;
            }
            // Picture alpha and tint alpha both run to 255, hence two divisions to reach 0 to 1.
            // An opaque texel with tint alpha 140 gives about 0.55.
            const double a = ch[3] * t.a / 255.0 / 255.0;
            const double col[3] = {ch[0] * t.b / 255.0, ch[1] * t.g / 255.0, ch[2] * t.r / 255.0};
            uint32_t& d = Px(dst, x, y);
            // The target's top byte is carried over unblended; MaxDifference leaves that byte out,
            // so only colours are compared.
            uint32_t out = d & 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const double v2 = col[k] * a + Channel(d, 8 * k) * (1 - a);
                out |= static_cast<uint32_t>(std::lround(v2)) << (8 * k);
            }
            d = out;
        }
}

// The largest gap on any colour channel of any pixel. The loops use the size of the first surface,
// so both must be equally large. The casts only satisfy Px, which takes a writable surface;
// nothing is written.
int MaxDifference(const SDL_Surface& a, const SDL_Surface& b) {
    int worst = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint32_t p = Px(const_cast<SDL_Surface&>(a), x, y),
                           q = Px(const_cast<SDL_Surface&>(b), x, y);
            for (int k = 0; k < 24; k += 8)
                worst = std::max(
                    worst, std::abs(static_cast<int>((p >> k) & 0xFFu) - static_cast<int>((q >> k) & 0xFFu)));
        }
    return worst;
}

}  // namespace

// Each case draws the same quad on two equal targets, once with BlendTurned and once with
// SlowBlend. A refusal stops the test at once, since comparing with an undrawn target would say
// nothing.
TEST(RotateBlendTest, MatchesTheSlowDrawingWithinFourLevels) {
    struct Case {
        const char* what;
        TurnedQuad q;
        Tint8 tint;
        SDL_Rect clip;
    };
    const std::vector<Case> cases = {
        {"a small turn", {40, 36, 50, 40, 7.5f, false}, {}, {0, 0, 80, 72}},
        {"a quarter turn and more", {40, 36, 44, 30, 123.0f, false}, {}, {0, 0, 80, 72}},
        {"flipped and turned back", {40, 36, 50, 40, -33.0f, true}, {}, {0, 0, 80, 72}},
        {"stretched to twice its size", {40, 36, 70, 64, 12.0f, false}, {}, {0, 0, 80, 72}},
        {"tinted and faded", {40, 36, 50, 40, 45.0f, false}, {255, 128, 40, 140}, {0, 0, 80, 72}},
        {"clipped to a corner", {40, 36, 50, 40, 20.0f, false}, {}, {30, 25, 20, 18}},
        {"hanging off the target's edges", {4, 70, 50, 40, 60.0f, false}, {}, {0, 0, 80, 72}},
    };
    SurfacePtr src = Picture(25, 20);
    for (const Case& c : cases) {
        SurfacePtr fast = Target(80, 72), slow = Target(80, 72);
        ASSERT_TRUE(BlendTurned(*fast, c.clip, *src, c.q, c.tint)) << c.what;
        SlowBlend(*slow, c.clip, *src, c.q, c.tint);
        EXPECT_LE(MaxDifference(*fast, *slow), 4) << c.what;
    }
}

// Pictures one or two texels across are all border: every tap pair straddles an edge.
TEST(RotateBlendTest, ThinPicturesMatchTheSlowDrawing) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 2}}) {
        SurfacePtr src = Picture(w, h);
        // Picture makes the texel at (0, 0) clear, so the 1x1 picture would otherwise draw nothing
        // at all and the last check below would fail. Setting the two top alpha bits raises alpha
        // to at least 192.
        for (int x = 0; x < w; ++x)  // no clear texels: the whole footprint is drawn
            for (int y = 0; y < h; ++y) Px(*src, x, y) |= 0xC0000000u;
        SurfacePtr fast = Target(80, 72), slow = Target(80, 72);
        const TurnedQuad q{40, 36, 30, 44, 25.0f, false};
        ASSERT_TRUE(BlendTurned(*fast, {0, 0, 80, 72}, *src, q, {200, 255, 90, 230}));
        SlowBlend(*slow, {0, 0, 80, 72}, *src, q, {200, 255, 90, 230});
        EXPECT_LE(MaxDifference(*fast, *slow), 4) << w << "x" << h;
        // Two drawings that both left the target alone would also agree, so this proves that
        // something was drawn.
        EXPECT_GT(MaxDifference(*fast, *Target(80, 72)), 0) << w << "x" << h;
    }
}

// A target without alpha of its own (a window's surface) gets the same colours, and its top byte is
// left as it was; a target with alpha gets SDL's blended alpha.
TEST(RotateBlendTest, KeepsTheTopByteOfATargetWithoutAlpha) {
    SurfacePtr src = Picture(25, 20);
    const TurnedQuad q{40, 36, 50, 40, 33.0f, false};
    for (const Tint8 tint : {Tint8{}, Tint8{255, 128, 40, 140}}) {
        SurfacePtr argb = Target(80, 72);
        SurfacePtr xrgb(SDL_CreateRGBSurfaceWithFormat(0, 80, 72, 32, SDL_PIXELFORMAT_RGB888));
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 80; ++x) {
                // Both targets get the same colours but different top bytes, 0x40 and 0x5A, so a
                // blender that writes the top byte of the second surface is noticed.
                Px(*argb, x, y) = (Px(*argb, x, y) & 0x00FFFFFFu) | 0x40000000u;
                Px(*xrgb, x, y) = (Px(*argb, x, y) & 0x00FFFFFFu) | 0x5A000000u;
            }
        ASSERT_TRUE(BlendTurned(*argb, {0, 0, 80, 72}, *src, q, tint));
        ASSERT_TRUE(BlendTurned(*xrgb, {0, 0, 80, 72}, *src, q, tint));
        int drawn = 0;
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 80; ++x) {
                const uint32_t pa = Px(*argb, x, y), px = Px(*xrgb, x, y);
                ASSERT_EQ(pa & 0x00FFFFFFu, px & 0x00FFFFFFu) << x << "," << y;
                ASSERT_EQ(px >> 24, 0x5Au) << x << "," << y;
                ASSERT_GE(pa >> 24, 0x40u) << x << "," << y;  // blended alpha: never less than was there
                // Only the target with alpha can show coverage in its top byte, so the pixels
                // where it rose are counted there, to prove that the comparison covered drawn
                // pixels.
                drawn += (pa >> 24) > 0x40u;
            }
        EXPECT_GT(drawn, 0);
    }
}

TEST(RotateBlendTest, LeavesEverythingOutsideTheClipAlone) {
    SurfacePtr src = Picture(25, 20);
    SurfacePtr dst = Target(80, 72), before = Target(80, 72);
    const SDL_Rect clip{30, 25, 20, 18};
    // A 200x200 quad centred at (40, 36) covers the whole 80x72 target at any angle: its nearest
    // edge is 100 pixels from the centre, the farthest corner only about 54. Only the clip can
    // therefore keep the outside pixels unchanged.
    ASSERT_TRUE(BlendTurned(*dst, clip, *src, {40, 36, 200, 200, 30.0f, false}, {}));
    int changedInside = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (!inside)
                ASSERT_EQ(Px(*dst, x, y), Px(*before, x, y)) << x << "," << y;
            else
                changedInside += Px(*dst, x, y) != Px(*before, x, y);
        }
    EXPECT_GT(changedInside, 0);
}

// The return value tells two situations apart: false means that the target's format is not
// supported, true means that the call was handled, even when the quad leaves nothing to draw.
TEST(RotateBlendTest, RefusesFormatsItCannotDrawAndIgnoresDegenerateQuads) {
    SurfacePtr src = Picture(8, 8);
    SurfacePtr rgb565(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(BlendTurned(*rgb565, {0, 0, 16, 16}, *src, {8, 8, 8, 8, 10, false}, {}));
    SurfacePtr dst = Target(16, 16), before = Target(16, 16);
    // In turn: zero width, a centre that is not a number, an infinite angle, and a centre far too
    // large to convert to a pixel position.
    for (const TurnedQuad q :
         {TurnedQuad{8, 8, 0, 8, 10, false}, TurnedQuad{NAN, 8, 8, 8, 10, false},
          TurnedQuad{8, 8, 8, 8, INFINITY, false}, TurnedQuad{1e30f, 8, 8, 8, 10, false}})
        EXPECT_TRUE(BlendTurned(*dst, {0, 0, 16, 16}, *src, q, {}));
    EXPECT_EQ(MaxDifference(*dst, *before), 0);
}

// A round glow (clear outside its disc, with a hard-edged wedge inside) drawn knowing how far its
// pixels reach, and inside a clip, gives exactly the pixels of the whole turned square drawn unclipped,
// stretched or not: a pixel does not depend on where its row starts being drawn.
TEST(RotateBlendTest, VisitingOnlyTheDiscOfWhatIsNotClearChangesNoPixel) {
    const int side = 61;
    SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, side + 4, side, 32, SDL_PIXELFORMAT_ARGB8888));
    const double r = side * 0.5 - 3;
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x) {
            const double dx = x + 0.5 - src->w * 0.5, dy = y + 0.5 - src->h * 0.5;
            const bool in = dx * dx + dy * dy <= r * r;
            const uint32_t a = in ? (dx > 0 && std::fabs(dy) < dx ? 255u : 40u + (x * 7 + y) % 150) : 0;
            Px(*src, x, y) = (a << 24) | 0x00E0A040u;
        }
    const float reach = ClearBeyond(*src);
    EXPECT_GT(reach, r - 1);
    EXPECT_LE(reach, r + 0.01);
    struct Case {
        TurnedQuad q;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {{50, 45, 65, 61, 33.0f, false}, {0, 0, 100, 90}},
        {{50, 45, 130, 61, -71.5f, true}, {0, 0, 100, 90}},  // stretched one way, mirrored
        {{47.3f, 44.6f, 160, 150, 12.25f, false}, {10, 20, 70, 30}},
        {{50, 45, 65, 61, 179.0f, false}, {0, 40, 100, 7}},
    };
    for (const Case& c : cases) {
        SurfacePtr whole = Target(100, 90), disc = Target(100, 90), before = Target(100, 90);
        ASSERT_TRUE(BlendTurned(*whole, {0, 0, 100, 90}, *src, c.q, {255, 230, 200, 210}));
        TurnedQuad q = c.q;
        q.reach = reach;
        ASSERT_TRUE(BlendTurned(*disc, c.clip, *src, q, {255, 230, 200, 210}));
        int drawn = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inside =
                    x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                ASSERT_EQ(Px(*disc, x, y), inside ? Px(*whole, x, y) : Px(*before, x, y))
                    << c.q.angle << " at " << x << "," << y;
                drawn += inside && Px(*disc, x, y) != Px(*before, x, y);
            }
        EXPECT_GT(drawn, 0) << c.q.angle;
    }
    SurfacePtr clear(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(clear.get(), nullptr, 0);
    EXPECT_EQ(ClearBeyond(*clear), 0);
}

// Pixels are blended two at a time where a row has two left, else one at a time; both give the same
// pixels. Drawn through clips one column wide (every pixel alone) against drawn whole, with and without
// a colour tint, onto targets with and without an alpha of their own, across the picture's border.
TEST(RotateBlendTest, PixelsBlendedInPairsMatchPixelsBlendedAlone) {
    SurfacePtr src = Picture(37, 29);
    const TurnedQuad quads[] = {{40, 30, 37, 29, 23.0f, false}, {41.5f, 28.2f, 90, 70, -140.0f, true}};
    const Tint8 tints[] = {{255, 255, 255, 200}, {250, 120, 40, 255}, {255, 255, 255, 255}};
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const TurnedQuad& q : quads)
            for (const Tint8 t : tints) {
                SurfacePtr under = Target(80, 60);
                SurfacePtr before(SDL_ConvertSurfaceFormat(under.get(), format, 0));
                SurfacePtr wholeT(SDL_ConvertSurfaceFormat(under.get(), format, 0));
                SurfacePtr aloneT(SDL_ConvertSurfaceFormat(under.get(), format, 0));
                ASSERT_TRUE(BlendTurned(*wholeT, {0, 0, 80, 60}, *src, q, t));
                for (int x = 0; x < 80; ++x) ASSERT_TRUE(BlendTurned(*aloneT, {x, 0, 1, 60}, *src, q, t));
                int changed = 0;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 80; ++x) {
                        ASSERT_EQ(Px(*wholeT, x, y), Px(*aloneT, x, y)) << q.angle << " at " << x << "," << y;
                        changed += Px(*wholeT, x, y) != Px(*before, x, y);
                    }
                EXPECT_GT(changed, 500) << q.angle;
            }
}

// A turned picture sampled once (in two shares of rows, as two workers would) and blended from those
// samples gives BlendTurned's pixels exactly, wholly or inside a clip, with the picture's reach known or
// not (the samples start out as rubbish: every one the picture does not reach is made clear).
TEST(RotateBlendTest, KeptSamplesBlendAsTheTurnedPictureBlends) {
    SurfacePtr src = Picture(37, 29);
    const float reach = ClearBeyond(*src);
    const TurnedQuad quads[] = {{40, 30, 37, 29, 23.0f, false, reach},
                                {41.5f, 28.2f, 90, 70, -140.0f, true, 0}};
    const Tint8 tints[] = {{255, 255, 255, 200}, {250, 120, 40, 255}};
    const SDL_Rect rect{3, 2, 71, 55};  // the samples' place: past the target's corner on no side
    const SDL_Rect clips[] = {{0, 0, 80, 60}, {20, 11, 33, 9}};
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const TurnedQuad& q : quads)
            for (const Tint8 t : tints) {
                std::vector<uint32_t> samples(static_cast<size_t>(rect.w) * rect.h, 0xDEADBEEFu);
                ASSERT_TRUE(SampleTurned(samples.data(), rect, 0, 20, *src, q, t));
                ASSERT_TRUE(SampleTurned(samples.data(), rect, 20, rect.h, *src, q, t));
                for (const SDL_Rect& clip : clips) {
                    SurfacePtr under = Target(80, 60);
                    SurfacePtr turned(SDL_ConvertSurfaceFormat(under.get(), format, 0));
                    SurfacePtr kept(SDL_ConvertSurfaceFormat(under.get(), format, 0));
                    const SDL_Rect inRect{
                        std::max(clip.x, rect.x), std::max(clip.y, rect.y),
                        std::min(clip.x + clip.w, rect.x + rect.w) - std::max(clip.x, rect.x),
                        std::min(clip.y + clip.h, rect.y + rect.h) - std::max(clip.y, rect.y)};
                    ASSERT_TRUE(BlendTurned(*turned, inRect, *src, q, t));
                    ASSERT_TRUE(BlendSampled(*kept, clip, samples.data(), rect));
                    int changed = 0;
                    for (int y = 0; y < 60; ++y)
                        for (int x = 0; x < 80; ++x) {
                            ASSERT_EQ(Px(*kept, x, y), Px(*turned, x, y))
                                << q.angle << " at " << x << "," << y << " in a clip " << clip.w << " wide";
                            changed += Px(*kept, x, y) != Px(*under, x, y);
                        }
                    EXPECT_GT(changed, 100);
                }
            }
    std::vector<uint32_t> one(4);
    SurfacePtr rgb565(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(SampleTurned(one.data(), {0, 0, 2, 2}, 0, 2, *rgb565, {1, 1, 2, 2, 10.0f}, {}));
    EXPECT_FALSE(BlendSampled(*rgb565, {0, 0, 2, 2}, one.data(), {0, 0, 2, 2}));
}

// A picture copied with a tint (a fade) by our own code gives SDL's modulated blended blit, pixel for
// pixel, onto targets with and without an alpha of their own, clipped and partly off the target.
TEST(RotateBlendTest, TintedCopiesMatchSdlsModulatedBlit) {
    SurfacePtr src = Picture(37, 29);
    for (int y = 0; y < 29; ++y) Px(*src, 3, y) |= 0xFF000000u;  // opaque pixels too
    struct Case {
        Tint8 tint;
        SDL_Rect clip;
        int x, y;
    };
    const Case cases[] = {
        {{255, 255, 255, 117}, {0, 0, 80, 72}, 20, 30},
        {{200, 90, 255, 255}, {0, 0, 80, 72}, -5, 50},  // colour only, off the left and bottom
        {{10, 250, 128, 1}, {25, 35, 20, 9}, 20, 30},
        {{255, 255, 255, 254}, {0, 0, 80, 72}, 60, -10},
    };
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : cases) {
            SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, 80, 72, 32, format));
            SurfacePtr sdl(SDL_CreateRGBSurfaceWithFormat(0, 80, 72, 32, format));
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 80; ++x)
                    Px(*ours, x, y) = Px(*sdl, x, y) =
                        static_cast<uint32_t>((x * 37 + y * 101) % 256) << 24 |
                        static_cast<uint32_t>((x * 5 + y * 3) % 256) * 0x010203u;
            ASSERT_TRUE(BlendTinted(*ours, c.clip, *src, c.x, c.y, c.tint));
            SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(src.get(), c.tint.r, c.tint.g, c.tint.b);
            SDL_SetSurfaceAlphaMod(src.get(), c.tint.a);
            SDL_SetClipRect(sdl.get(), &c.clip);
            SDL_Rect at{c.x, c.y, 37, 29};
            ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, sdl.get(), &at), 0);
            // A target without alpha: its top byte means nothing.
            const uint32_t mask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
            int differ = 0, changed = 0;
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 80; ++x) {
                    differ += (Px(*ours, x, y) & mask) != (Px(*sdl, x, y) & mask);
                    changed += (Px(*ours, x, y) & 0xFFFFFFu) !=
                               ((static_cast<uint32_t>((x * 5 + y * 3) % 256) * 0x010203u) & 0xFFFFFFu);
                }
            EXPECT_EQ(differ, 0) << "tint " << int{c.tint.a} << " format " << SDL_GetPixelFormatName(format);
            EXPECT_GT(changed, 0);
        }
}

namespace {

// A soft round glow: white at the middle, warm further out, its alpha falling smoothly to clear at
// its rim (as the burst's glow); `wedges` cuts it into soft-edged spokes (as the rays).
SurfacePtr SoftGlow(int w, int h, int wedges = 0) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const double r = std::min(1.0, std::sqrt(dx * dx + dy * dy) * 2), r2 = r * r;
            double a = 0.9 * (1 - r2) * (1 - r2);
            if (wedges > 0) {
                const double turn = std::fmod((std::atan2(dy, dx) / (2 * M_PI) + 0.5) * wedges, 1.0);
                a *= std::clamp(1.5 - 6 * std::fabs(turn - 0.5), 0.0, 1.0);  // each edge over a sixth
            }
            const auto a8 = static_cast<uint32_t>(std::lround(a * 255));
            const auto g = static_cast<uint32_t>(std::lround(255 - 60 * r2)),
                       b = static_cast<uint32_t>(std::lround(255 - 200 * r2));
            Px(*s, x, y) = (a8 << 24) | 0xFF0000u | (g << 8) | b;
        }
    return s;
}

struct Difference {
    int max = 0;
    double mean = 0;  // per channel, over the target
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    int64_t sum = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int k = 0; k < 24; k += 8) {
                const int e =
                    std::abs(static_cast<int>((Px(const_cast<SDL_Surface&>(a), x, y) >> k) & 0xFFu) -
                             static_cast<int>((Px(const_cast<SDL_Surface&>(b), x, y) >> k) & 0xFFu));
                d.max = std::max(d.max, e);
                sum += e;
            }
    d.mean = static_cast<double>(sum) / (3.0 * a.w * a.h);
    return d;
}

// What the renderer does with a soft glow: sampled on the grid over `rect` (in two shares of rows, as
// two workers would), then blended inside `clip`.
void BlendThroughGrid(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Rect& rect, const SDL_Surface& src,
                      const TurnedQuad& q, Tint8 tint, int shift) {
    const SoftGrid grid = SoftGridFor(rect, shift);
    std::vector<uint32_t> cells(static_cast<size_t>(grid.w) * grid.h, 0xDEADBEEFu);
    ASSERT_TRUE(SampleTurnedSoft(cells.data(), grid, 0, grid.h / 2, src, q, tint));
    ASSERT_TRUE(SampleTurnedSoft(cells.data(), grid, grid.h / 2, grid.h, src, q, tint));
    ASSERT_TRUE(BlendSoft(dst, clip, cells.data(), grid));
}

}  // namespace

// A soft glow kept at half or a quarter of the resolution and brought back to full size while blended
// stays close to the glow drawn at full resolution: within 3/255 of it at any pixel and 0.35/255 on
// average for a smooth glow; for spokes whose soft edges narrow to a pixel or two near the middle (as
// the rays'), at half, within the bounds a picture must keep to be drawn so (48/255, 1/255 on average).
// Turned or not, tinted, stretched to odd sizes, hanging off the target's edges, onto targets with and
// without an alpha of their own (whose top byte stays).
TEST(RotateBlendTest, ASoftGlowAtALowerResolutionStaysCloseToTheFullDrawing) {
    SurfacePtr glow = SoftGlow(120, 120), spokes = SoftGlow(150, 150, 8);
    struct Case {
        const char* what;
        const SDL_Surface* src;
        TurnedQuad q;
        Tint8 tint;
        int shift, max;
        double mean;
    };
    const Case cases[] = {
        {"upright at its own size", glow.get(), {60, 50, 120, 120, 0.0f}, {}, 2, 3, 0.35},
        {"turned, half", glow.get(), {61.3f, 52.7f, 120, 120, 37.0f}, {}, 1, 3, 0.35},
        {"tinted and faded", glow.get(), {60, 50, 120, 120, 200.0f}, {255, 217, 140, 150}, 2, 3, 0.35},
        {"stretched to an odd size", glow.get(), {57.5f, 49.5f, 131, 97, -15.0f}, {}, 2, 3, 0.35},
        {"off the top-left corner", glow.get(), {10, -6, 120, 120, 71.0f}, {}, 2, 3, 0.35},
        {"off the bottom-right corner", glow.get(), {115, 99, 120, 120, 71.0f}, {}, 1, 3, 0.35},
        {"spokes, half",
         spokes.get(),
         {60, 50, 150, 150, 11.0f, false, 75},
         {255, 217, 140, 230},
         1,
         48,
         1.0},
    };
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SurfacePtr under = Target(121, 101);  // odd sizes: the grid's cells do not fit it evenly
            SurfacePtr full(SDL_ConvertSurfaceFormat(under.get(), format, 0));
            SurfacePtr soft(SDL_ConvertSurfaceFormat(under.get(), format, 0));
            const SDL_Rect all{0, 0, 121, 101};
            ASSERT_TRUE(BlendTurned(*full, all, *c.src, c.q, c.tint));
            BlendThroughGrid(*soft, all, all, *c.src, c.q, c.tint, c.shift);
            const Difference d = Compare(*soft, *full);
            EXPECT_LE(d.max, c.max);
            EXPECT_LE(d.mean, c.mean);
            EXPECT_GT(Compare(*soft, *under).mean, 5.0);  // it is drawn
            if (format == SDL_PIXELFORMAT_RGB888) {
                for (int y = 0; y < 101; ++y)
                    for (int x = 0; x < 121; ++x) ASSERT_EQ(Px(*soft, x, y) >> 24, Px(*full, x, y) >> 24);
            }
        }
}

// The grid lies on the whole output, so a pixel comes out the same however the glow is clipped: drawn
// in one-column clips, in a clip off the rectangle's corner, and from a grid over a smaller rectangle,
// each pixel is the whole drawing's and nothing outside the clip changes.
TEST(RotateBlendTest, ASoftGlowGivesEachPixelTheSameInsideAnyClip) {
    SurfacePtr glow = SoftGlow(64, 64);
    const TurnedQuad q{40.4f, 31.2f, 70, 70, 23.0f};
    const SDL_Rect rect{3, 1, 77, 69};
    for (const int shift : {1, 2}) {
        SurfacePtr whole = Target(83, 71);
        BlendThroughGrid(*whole, {0, 0, 83, 71}, rect, *glow, q, {}, shift);
        SurfacePtr columns = Target(83, 71);
        for (int x = 0; x < 83; ++x) BlendThroughGrid(*columns, {x, 0, 1, 71}, rect, *glow, q, {}, shift);
        const SDL_Rect clip{29, 13, 31, 17};
        SurfacePtr clipped = Target(83, 71), before = Target(83, 71);
        BlendThroughGrid(*clipped, clip, clip, *glow, q, {}, shift);  // its grid only over the clip
        int inside = 0;
        for (int y = 0; y < 71; ++y)
            for (int x = 0; x < 83; ++x) {
                ASSERT_EQ(Px(*columns, x, y), Px(*whole, x, y)) << x << "," << y;
                const bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                ASSERT_EQ(Px(*clipped, x, y), inClip ? Px(*whole, x, y) : Px(*before, x, y)) << x << "," << y;
                inside += inClip && Px(*clipped, x, y) != Px(*before, x, y);
            }
        EXPECT_EQ(inside, clip.w * clip.h);
    }
    std::vector<uint32_t> one(16);
    SurfacePtr rgb565(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(BlendSoft(*rgb565, {0, 0, 4, 4}, one.data(), SoftGridFor({0, 0, 4, 4}, 1)));
    EXPECT_FALSE(SampleTurnedSoft(one.data(), SoftGridFor({0, 0, 4, 4}, 1), 0, 4, *rgb565, q, {}));
    EXPECT_FALSE(SampleTurnedSoft(one.data(), SoftGridFor({0, 0, 4, 4}, 4), 0, 4, *glow, q, {}));
}

// The round trip says which pictures bear a lower resolution: a smooth glow changes by a level or two,
// soft spokes by more at a quarter than at half, a picture with hard edges and a glow a few pixels
// across by far more. Upright at its own size the blend through the grid differs from the full drawing
// over black by no more than the round trip says (and a rounding).
TEST(RotateBlendTest, TheRoundTripTellsSoftPicturesFromHardOnes) {
    SurfacePtr glow = SoftGlow(120, 120), spokes = SoftGlow(150, 150, 8), hard = Picture(60, 50),
               tiny = SoftGlow(6, 6);
    auto trip = [](const SDL_Surface& s, int shift) { return SoftRoundTrip(s, shift, 0, s.h); };
    EXPECT_LE(trip(*glow, 2).max, 3);
    EXPECT_LT(trip(*spokes, 1).max, trip(*spokes, 2).max);
    EXPECT_GT(trip(*hard, 1).max, 100);
    EXPECT_GT(trip(*tiny, 2).max, 60);
    const SoftError split = SoftRoundTrip(*spokes, 1, 0, 70), rest = SoftRoundTrip(*spokes, 1, 70, 150);
    EXPECT_EQ(split.sum + rest.sum, trip(*spokes, 1).sum);
    EXPECT_EQ(split.pixels + rest.pixels, 150 * 150);
    for (const SDL_Surface* s : {glow.get(), spokes.get(), tiny.get()})
        for (const int shift : {1, 2}) {
            SurfacePtr full(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888));
            SurfacePtr soft(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_FillRect(full.get(), nullptr, 0xFF000000u);
            SDL_FillRect(soft.get(), nullptr, 0xFF000000u);
            const TurnedQuad q{s->w * 0.5f, s->h * 0.5f, static_cast<float>(s->w), static_cast<float>(s->h),
                               0};
            const SDL_Rect all{0, 0, s->w, s->h};
            ASSERT_TRUE(BlendTurned(*full, all, *s, q, {}));
            BlendThroughGrid(*soft, all, all, *s, q, {}, shift);
            EXPECT_LE(Compare(*soft, *full).max, trip(*s, shift).max + 2) << s->w << " at " << shift;
        }
    EXPECT_EQ(SoftRoundTrip(*glow, 0, 0, 120).pixels, 0);  // no such resolution
}
