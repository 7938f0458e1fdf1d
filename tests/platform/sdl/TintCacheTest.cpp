#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TintCache.h"
#include "platform/services/Services.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

// Colours across the picture, and alpha from clear to solid down it: every kind of pixel.
// Three colours side by side, each from clear at the top to solid at the bottom, and a half-clear
// square: every kind of pixel.
std::string GradientSvg() {
    std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><defs>)svg";
    const char* colours[] = {"#FF2010", "#20E040", "#3040FF"};
    for (int i = 0; i < 3; ++i)
        svg +=
            std::string(R"svg(<linearGradient id="g)svg") + std::to_string(i) +
            R"svg(" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="64"><stop offset="0" stop-color=")svg" +
            colours[i] + R"svg(" stop-opacity="0"/><stop offset="1" stop-color=")svg" + colours[i] +
            R"svg(" stop-opacity="1"/></linearGradient>)svg";
    svg += "</defs>";
    for (int i = 0; i < 3; ++i)
        svg += R"svg(<rect x=")svg" + std::to_string(i * 22) +
               R"svg(" y="0" width="22" height="64" fill="url(#g)svg" + std::to_string(i) + R"svg())"/>)svg";
    return svg +
           R"svg(<rect x="8" y="8" width="20" height="20" fill="#F0C020" fill-opacity="0.5"/></svg>)svg";
}

class TintCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        content.AddSprite("gradient", GradientSvg());
        ctx = MakeOffscreen(content.root(), 200, 100, svc.log);
        ASSERT_NE(ctx, nullptr);
        source = ctx->sprites().Get("gradient", 64, 64);
        ASSERT_NE(source, nullptr);
    }

    // The source drawn modulated by `tint` over what is there at (x, 10), as the renderer draws it.
    void DrawModulated(int x, TintCache::Tint tint) {
        SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source, tint.a);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        const SDL_Rect dst{x, 10, 64, 64};
        SDL_RenderCopy(ctx->renderer(), source, nullptr, &dst);
        SDL_RenderFlush(ctx->renderer());
    }

    TestServices svc;
    TempContent content;
    std::unique_ptr<SdlContext> ctx;
    SDL_Texture* source = nullptr;
};

TEST_F(TintCacheTest, AHeldTintIsBakedOnItsSecondFrameAndAChangingOneNever) {
    TintCache cache(ctx->renderer());
    const TintCache::Tint held{200, 120, 40, 180};
    EXPECT_EQ(cache.Get(source, 64, 64, 1, held), nullptr);  // new: drawn modulated
    cache.BeginFrame();
    const TintCache::Baked* baked = cache.Get(source, 64, 64, 1, held);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(cache.Get(source, 64, 64, 1, held), baked);
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(source, 64, 64, 1, held), baked);
    EXPECT_EQ(cache.baked(), 1);

    // A fade: another alpha every frame, never baked.
    for (int f = 0; f < 30; ++f) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Get(source, 64, 64, 1, {255, 255, 255, static_cast<uint8_t>(250 - f * 8)}), nullptr);
    }
    // Asked for, then not for a frame: it starts again.
    const TintCache::Tint gap{10, 20, 30, 255};
    cache.Get(source, 64, 64, 1, gap);
    cache.BeginFrame();
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(source, 64, 64, 1, gap), nullptr);
    // No tint, no texture: nothing to bake.
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(source, 64, 64, 1, {}), nullptr);
    // Known by its pixels, not its texture: found without one, but nothing new is baked without one.
    EXPECT_TRUE(cache.Has(64, 64, 1, held));
    EXPECT_EQ(cache.Get(nullptr, 64, 64, 1, held), baked);
    EXPECT_FALSE(cache.Has(64, 64, 2, held));
    cache.Get(nullptr, 64, 64, 2, held);
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(nullptr, 64, 64, 2, held), nullptr);
    EXPECT_EQ(cache.baked(), 1);
}

TEST_F(TintCacheTest, BakedTintsDrawTheSamePixelsAsTheModulatedBlit) {
    TintCache cache(ctx->renderer());
    const TintCache::Tint tints[] = {
        {200, 120, 40, 180}, {255, 255, 255, 128}, {30, 200, 255, 255}, {255, 0, 128, 17}};
    for (const TintCache::Tint& tint : tints) {
        SCOPED_TRACE(std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b) +
                     "," + std::to_string(tint.a));
        cache.Get(source, 64, 64, 7, tint);
        cache.BeginFrame();
        const TintCache::Baked* baked = cache.Get(source, 64, 64, 7, tint);
        ASSERT_NE(baked, nullptr);
        // Over a backdrop that is not flat: the left copy modulated, the right one baked.
        SDL_SetRenderDrawBlendMode(ctx->renderer(), SDL_BLENDMODE_NONE);
        for (int y = 0; y < 100; ++y) {
            SDL_SetRenderDrawColor(ctx->renderer(), static_cast<Uint8>(y * 2), 90,
                                   static_cast<Uint8>(255 - y * 2), 255);
            SDL_RenderDrawLine(ctx->renderer(), 0, y, 199, y);
        }
        DrawModulated(10, tint);
        SDL_Surface* target = ctx->SoftwareTarget();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(TintCache::Draw(*target, SDL_Rect{0, 0, 200, 100}, *baked, 110, 10));
        const Pixels px = ReadBack(*ctx);
        int worst = 0, differ = 0;
        for (int y = 10; y < 74; ++y)
            for (int x = 0; x < 64; ++x)
                for (int shift : {16, 8, 0}) {
                    const int d =
                        std::abs(Channel(px.At(10 + x, y), shift) - Channel(px.At(110 + x, y), shift));
                    worst = std::max(worst, d);
                    differ += d > 0;
                }
        EXPECT_LE(worst, 1);
        EXPECT_EQ(differ, 0) << "channels off by one";
        EXPECT_EQ(baked->opaque, false);
        // The source keeps its own modulation for whoever draws it next.
        Uint8 r = 0, a = 0;
        SDL_GetTextureColorMod(source, &r, nullptr, nullptr);
        SDL_GetTextureAlphaMod(source, &a);
        EXPECT_EQ(r, tint.r);  // as DrawModulated left it
        EXPECT_EQ(a, tint.a);
    }
}

TEST_F(TintCacheTest, KeepsToItsBudgetLeastRecentlyUsedFirstButNeverDuringAFrame) {
    const std::size_t one = 64u * 64u * 4u;
    TintCache cache(ctx->renderer(), one * 2);
    auto bake = [&](uint8_t r) {
        cache.Get(source, 64, 64, 1, {r, 0, 0, 255});
        cache.BeginFrame();
        return cache.Get(source, 64, 64, 1, {r, 0, 0, 255});
    };
    const TintCache::Baked* a = bake(1);
    const TintCache::Baked* b = bake(2);
    const TintCache::Baked* c =
        bake(3);  // over the budget, but a, b and c all stay valid until the next frame
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(a->pixels->w, 64);
    cache.BeginFrame();
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_LE(cache.bytes(), one * 2);
    // The oldest went; the two most recent are still there without being baked again.
    const int before = cache.baked();
    EXPECT_EQ(cache.Get(source, 64, 64, 1, {3, 0, 0, 255}), c);
    EXPECT_EQ(cache.Get(source, 64, 64, 1, {2, 0, 0, 255}), b);
    EXPECT_EQ(cache.Get(source, 64, 64, 1, {1, 0, 0, 255}), nullptr);
    EXPECT_EQ(cache.baked(), before);
}

// A screen whose baked pictures need more than the budget keeps them while it is shown (else they would
// be baked again every other frame); once they are no longer drawn the budget holds again. Left to
// itself the budget is one screen of the output, never below the floor.
TEST_F(TintCacheTest, WhatTheLastFrameDrewStaysEvenOverTheBudget) {
    const std::size_t one = 64u * 64u * 4u;
    TintCache cache(ctx->renderer(), one);
    for (uint8_t r = 1; r <= 3; ++r) cache.Get(source, 64, 64, 1, {r, 0, 0, 255});
    cache.BeginFrame();
    for (uint8_t r = 1; r <= 3; ++r) ASSERT_NE(cache.Get(source, 64, 64, 1, {r, 0, 0, 255}), nullptr);
    const int baked = cache.baked();
    cache.BeginFrame();
    EXPECT_EQ(cache.count(), 3u);  // all three were on screen in the frame before
    for (uint8_t r = 1; r <= 3; ++r) EXPECT_NE(cache.Get(source, 64, 64, 1, {r, 0, 0, 255}), nullptr);
    EXPECT_EQ(cache.baked(), baked);  // none baked again
    cache.BeginFrame();
    cache.BeginFrame();  // a frame that drew none of them
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_LE(cache.bytes(), one);

    EXPECT_EQ(TintCache(ctx->renderer()).budget(), TintCache::kMinBytes);  // a 200x100 output
}

}  // namespace
}  // namespace vx
