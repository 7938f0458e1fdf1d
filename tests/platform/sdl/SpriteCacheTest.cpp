#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/SpriteCache.h"
#include "platform/services/Log.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;
namespace fs = std::filesystem;

class SpriteCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        content.AddSprite("red", SolidSvg("#E03C28", 100, 50));
        content.AddSprite("percent", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%">)"
                                     R"(<rect width="40" height="40" fill="#00ff00"/></svg>)");
        ctx = MakeOffscreen(content.root(), 64, 64, log);
        ASSERT_NE(ctx, nullptr);
    }
    // A size asked for in two frames in a row (so it is made even when the sprite has other sizes).
    static SDL_Texture* Held(SpriteCache& sprites, const std::string& name, int w, int h) {
        sprites.BeginFrame();
        sprites.Get(name, w, h);
        sprites.BeginFrame();
        return sprites.Get(name, w, h);
    }
    static Vec2 SizeOf(SDL_Texture* t) {
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    CaptureLog log;
    TempContent content;
    std::unique_ptr<SdlContext> ctx;
};

TEST_F(SpriteCacheTest, TexturesHaveTheSizeAskedForWithinTheLimits) {
    SpriteCache& sprites = ctx->sprites();
    EXPECT_EQ(SizeOf(sprites.Get("red", 300, 20)), (Vec2{300, 20}));  // stretched, not kept at 2:1
    EXPECT_EQ(SizeOf(Held(sprites, "red", 10000, 5000)), (Vec2{4096, 2048}));
    EXPECT_EQ(SizeOf(Held(sprites, "red", 0, -5)), (Vec2{1, 1}));
    // A root in percent cannot be resized: it is still drawn, from its own proportions.
    EXPECT_NE(sprites.Get("percent", 80, 80), nullptr);
    EXPECT_EQ(sprites.IntrinsicSize("red"), (Vec2{100, 50}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SpriteCacheTest, TexturesAreCachedByNameSizeAndLook) {
    SpriteCache& sprites = ctx->sprites();
    SDL_Texture* a = sprites.Get("red", 40, 20);
    EXPECT_EQ(sprites.Get("red", 40, 20), a);
    EXPECT_EQ(sprites.rasterisations(), 1);
    SDL_Texture* grey = sprites.Get("red", 40, 20, true);
    EXPECT_NE(grey, a);
    EXPECT_EQ(sprites.rasterisations(), 2);
    EXPECT_EQ(sprites.textureBytes(), 2u * 40u * 20u * 4u);
}

TEST_F(SpriteCacheTest, TheLeastRecentlyUsedTexturesGoOverTheCap) {
    SpriteCache small(ctx->renderer(), content.root() / "sprites", log, 3);
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(SizeOf(Held(small, "red", 10 * i, 10 * i)), (Vec2{10.f * i, 10.f * i}));
    EXPECT_EQ(small.textureCount(), 3u);
    EXPECT_EQ(small.rasterisations(), 5);
}

TEST_F(SpriteCacheTest, ANewSizeOfASpriteIsMadeOnceItHoldsForTwoFrames) {
    SpriteCache& sprites = ctx->sprites();
    sprites.BeginFrame();
    SDL_Texture* first = sprites.Get("red", 100, 100);
    ASSERT_NE(first, nullptr);
    // An animation: a new size every frame draws the texture there is.
    for (int size = 101; size < 110; ++size) {
        sprites.BeginFrame();
        EXPECT_EQ(sprites.Get("red", size, size), first);
    }
    EXPECT_EQ(sprites.rasterisations(), 1);
    // The size holds: made on the second frame.
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Get("red", 120, 120), first);
    sprites.BeginFrame();
    EXPECT_EQ(SizeOf(sprites.Get("red", 120, 120)), (Vec2{120, 120}));
    EXPECT_EQ(sprites.rasterisations(), 2);

    // No more than the budget a frame; the rest follow in the next frame.
    const int n = SpriteCache::kResizeBudgetPerFrame + 1;
    for (int frame = 0; frame < 3; ++frame) {
        sprites.BeginFrame();
        for (int i = 0; i < n; ++i) sprites.Get("red", 200 + i, 50);
    }
    EXPECT_EQ(sprites.rasterisations(), 2 + n);
}

TEST_F(SpriteCacheTest, DesaturatingKeepsAlphaAndTurnsColourToLuma) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint32_t*>(s->pixels);
    px[0] = 0xFFFF0000u;  // red
    px[1] = 0x8000FF00u;  // half-transparent green
    px[2] = 0xFFFFFFFFu;
    SpriteCache::Desaturate(*s);
    EXPECT_EQ(px[0], 0xFF4D4D4Du);
    EXPECT_EQ(px[1], 0x80959595u);
    EXPECT_EQ(px[2], 0xFFFFFFFFu);
}

// The pixels of a surface as bytes, row by row.
std::string BytesOf(const SDL_Surface* s) {
    std::string out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y)
        out.append(static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                   static_cast<std::size_t>(s->w) * 4u);
    return out;
}

TEST_F(SpriteCacheTest, PicturesAreKeptOnDiskAndABadEntryIsRasterisedAgain) {
    const fs::path dir = content.root() / "cache";
    const fs::path sprites = content.root() / "sprites";
    auto fresh = [&] {
        auto c = std::make_unique<SpriteCache>(ctx->renderer(), sprites, log);
        c->UseDiskCache(dir);
        return c;
    };
    auto first = fresh();
    const std::string made = BytesOf(first->Pixels("red", 40, 20));
    ASSERT_EQ(made.size(), 40u * 20u * 4u);
    EXPECT_EQ(first->rasterisations(), 1);
    auto Svg = [] { return SolidSvg("#E03C28", 100, 50); };
    const fs::path entry = SvgDiskCache(dir).EntryPath(Svg(), 40, 20);
    EXPECT_TRUE(fs::is_regular_file(entry));

    // A warm start: the same pixels without rasterising, the grey look made from them.
    auto warm = fresh();
    EXPECT_EQ(BytesOf(warm->Pixels("red", 40, 20)), made);
    EXPECT_NE(warm->Get("red", 40, 20), nullptr);
    EXPECT_NE(BytesOf(warm->Pixels("red", 40, 20, true)), made);
    EXPECT_EQ(warm->rasterisations(), 0);
    EXPECT_EQ(warm->diskHits(), 3);
    // Another size has no entry of its own yet.
    EXPECT_NE(warm->Pixels("red", 41, 20), nullptr);
    EXPECT_EQ(warm->rasterisations(), 1);

    struct Damage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"truncated", [&] { fs::resize_file(SvgDiskCache(dir).EntryPath(Svg(), 40, 20), 100); }},
        {"a flipped byte",
         [&] {
             std::fstream f(SvgDiskCache(dir).EntryPath(Svg(), 40, 20),
                            std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-7, std::ios::end);
             f.put('\x5A');
         }},
        {"an entry of another size under this name",
         [&] {
             fs::copy_file(SvgDiskCache(dir).EntryPath(Svg(), 41, 20),
                           SvgDiskCache(dir).EntryPath(Svg(), 40, 20), fs::copy_options::overwrite_existing);
         }},
    };
    for (const Damage& d : damages) {
        d.apply();
        auto after = fresh();
        EXPECT_EQ(BytesOf(after->Pixels("red", 40, 20)), made) << d.what;
        EXPECT_EQ(after->rasterisations(), 1) << d.what;
        auto again = fresh();  // the entry was written anew
        again->Pixels("red", 40, 20);
        EXPECT_EQ(again->diskHits(), 1) << d.what;
    }

    // A changed picture is a different document: rasterised afresh, its old entry left unused.
    content.AddSprite("red", SolidSvg("#2050E0", 100, 50));
    auto changed = fresh();
    const std::string blue = BytesOf(changed->Pixels("red", 40, 20));
    EXPECT_EQ(changed->rasterisations(), 1);
    EXPECT_NE(blue, made);
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace vx
