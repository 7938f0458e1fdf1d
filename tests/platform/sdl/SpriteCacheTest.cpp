#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SpriteCache.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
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
    // A size asked for in two frames in a row (so it is made, by a worker, even when the sprite has
    // other sizes), once the worker is done.
    static SDL_Texture* Held(SpriteCache& sprites, const std::string& name, int w, int h,
                             bool desaturated = false) {
        sprites.BeginFrame();
        sprites.Get(name, w, h, desaturated);
        sprites.BeginFrame();
        sprites.Get(name, w, h, desaturated);
        sprites.FinishPrefetch();
        return sprites.Get(name, w, h, desaturated);
    }
    static Vec2 SizeOf(SDL_Texture* t) {
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    CaptureLog log;
    TempContent content;
    FileResources files{content.root()};  // the sprites are read from here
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
    SpriteCache small(ctx->renderer(), files, log, 3);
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
    // The size holds: handed to a worker on the second frame, the old size drawn until it is done,
    // and kept at a later frame's start.
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Get("red", 120, 120), first);
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Get("red", 120, 120), first);
    for (int frame = 0; frame < 5000 && sprites.prefetchPending() > 0; ++frame) {
        sprites.BeginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SizeOf(sprites.Get("red", 120, 120)), (Vec2{120, 120}));
    EXPECT_EQ(sprites.rasterisations(), 2);
    EXPECT_EQ(sprites.madeHere(), 1);  // only the first: the new size was not made on this thread
    EXPECT_EQ(sprites.waits(), 0);

    // No more than the budget a frame; the rest follow in the next frame.
    const int n = SpriteCache::kResizeBudgetPerFrame + 1;
    for (int frame = 0; frame < 3; ++frame) {
        sprites.BeginFrame();
        for (int i = 0; i < n; ++i) sprites.Get("red", 200 + i, 50);
    }
    sprites.FinishPrefetch();
    EXPECT_EQ(sprites.rasterisations(), 2 + n);

    // The pixels of a turned picture follow the same rule: a turned picture that grows, shrinks or
    // pulses is not made again for every frame it passes through.
    sprites.BeginFrame();
    const SDL_Surface* turned = sprites.Pixels("red", 100, 100);
    ASSERT_NE(turned, nullptr);
    const int made = sprites.rasterisations();
    for (int size = 101; size < 110; ++size) {
        sprites.BeginFrame();
        EXPECT_EQ(sprites.Pixels("red", size, size), turned);
    }
    EXPECT_EQ(sprites.rasterisations(), made);
    // Once the size holds, a worker makes it while the old size stands in.
    const int madeHere = sprites.madeHere(), waits = sprites.waits();
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Pixels("red", 120, 120), turned);
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Pixels("red", 120, 120), turned);
    for (int frame = 0; frame < 5000 && sprites.prefetchPending() > 0; ++frame) {
        sprites.BeginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const SDL_Surface* settled = sprites.Pixels("red", 120, 120);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->w, 120);
    EXPECT_EQ(sprites.rasterisations(), made + 1);
    EXPECT_EQ(sprites.madeHere(), madeHere);
    EXPECT_EQ(sprites.waits(), waits);
}

// A turned picture standing upright is drawn from its kept pixels, so it may have no texture at all:
// a texture of another size asked for then (a box that stops turning and grows) is stood in for by a
// texture of those pixels and made by a worker, never on the main thread.
TEST_F(SpriteCacheTest, ANewSizeOfAPictureKeptOnlyAsPixelsIsMadeOnAWorker) {
    SpriteCache& sprites = ctx->sprites();
    sprites.BeginFrame();
    ASSERT_NE(sprites.Pixels("red", 100, 100), nullptr);
    const int madeHere = sprites.madeHere();
    sprites.BeginFrame();
    SDL_Texture* standIn = sprites.Get("red", 120, 120);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(SizeOf(standIn), (Vec2{100, 100}));
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Get("red", 120, 120), standIn);  // the size holds: handed to a worker
    for (int frame = 0; frame < 5000 && sprites.prefetchPending() > 0; ++frame) {
        sprites.BeginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SizeOf(sprites.Get("red", 120, 120)), (Vec2{120, 120}));
    EXPECT_EQ(sprites.madeHere(), madeHere);
    EXPECT_EQ(sprites.waits(), 0);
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
    auto fresh = [&] {
        auto c = std::make_unique<SpriteCache>(ctx->renderer(), files, log);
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

    // A warm start: the same pixels without rasterising, the grey look made from them; the texture of
    // the same picture is made from its kept pixels, without reading the disk again.
    auto warm = fresh();
    EXPECT_EQ(BytesOf(warm->Pixels("red", 40, 20)), made);
    EXPECT_NE(warm->Get("red", 40, 20), nullptr);
    EXPECT_NE(BytesOf(warm->Pixels("red", 40, 20, true)), made);
    EXPECT_EQ(warm->rasterisations(), 0);
    EXPECT_EQ(warm->diskHits(), 2);
    EXPECT_EQ(warm->madeHere(), 2);
    // Another size has no entry of its own yet: the kept size stands in until a worker has made it.
    EXPECT_EQ(warm->Pixels("red", 41, 20), warm->Pixels("red", 40, 20));
    warm->BeginFrame();
    warm->Pixels("red", 41, 20);
    warm->FinishPrefetch();
    EXPECT_EQ(warm->Pixels("red", 41, 20)->w, 41);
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

// Shapes, gradients and soft edges: enough for any difference between two ways of making it to show.
std::string RichSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90" viewBox="0 0 120 90"><defs>)"
           R"(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="60" cy="45" r="50">)"
           R"(<stop offset="0" stop-color="#FFE680"/><stop offset="1" stop-color="#8030C0" stop-opacity="0.2"/>)"
           R"svg(</radialGradient></defs><rect width="120" height="90" fill="url(#g)"/>)svg"
           R"(<circle cx="30" cy="30" r="21" fill="#E03C28" fill-opacity="0.7"/>)"
           R"(<path d="M10 80 L60 10 L110 80 Z" fill="none" stroke="#20C0F0" stroke-width="5"/></svg>)";
}

// A texture's pixels, copied onto the output unblended and read back.
std::string TextureBytes(SdlContext& ctx, SDL_Texture* tex) {
    int w = 0, h = 0;
    if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0) return {};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(ctx.renderer(), tex, nullptr, &dst);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::string out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, '\0');
    SDL_RenderReadPixels(ctx.renderer(), &dst, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

TEST_F(SpriteCacheTest, PicturesMadeOnWorkersAreThoseMadeOneByOne) {
    content.AddSprite("rich", RichSvg());
    const std::vector<SpriteCache::Request> requests = {
        {"rich", 64, 48, false, false}, {"rich", 64, 48, true, false}, {"rich", 33, 61, false, false},
        {"rich", 64, 48, false, true},  {"rich", 50, 50, true, true},  {"red", 40, 20, false, false},
        {"rich", 64, 48, false, false},  // twice in one batch: made once
    };
    SpriteCache serial(ctx->renderer(), files, log);
    SpriteCache parallel(ctx->renderer(), files, log);
    parallel.Prepare(requests);
    EXPECT_EQ(parallel.rasterisations(), 6);
    for (const SpriteCache::Request& r : requests) {
        EXPECT_TRUE(parallel.Has(r)) << r.name << " " << r.w << "x" << r.h;
        if (r.pixels) {
            const std::string want = BytesOf(serial.Pixels(r.name, r.w, r.h, r.desaturated));
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(BytesOf(parallel.Pixels(r.name, r.w, r.h, r.desaturated)) == want)
                << r.w << "x" << r.h;
        } else {
            SDL_Texture* mine = parallel.Get(r.name, r.w, r.h, r.desaturated);
            // Held for two frames: another size of the same sprite is not made at the first ask.
            SDL_Texture* theirs = Held(serial, r.name, r.w, r.h, r.desaturated);
            EXPECT_EQ(SizeOf(theirs), (Vec2{static_cast<float>(r.w), static_cast<float>(r.h)}));
            EXPECT_EQ(SpriteCache::Opaque(mine), SpriteCache::Opaque(theirs));
            const std::string want = TextureBytes(*ctx, theirs);
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(TextureBytes(*ctx, mine) == want) << r.w << "x" << r.h << " grey " << r.desaturated;
        }
    }
    EXPECT_EQ(parallel.rasterisations(), 6);  // every one was made by the batch
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SpriteCacheTest, TheBudgetLetsGoOfWhatWasDrawnLongestAgoButNeverOfWhatIsOnScreen) {
    // Sprite i costs 40 x (40 + i) x 4 bytes: the first three fit, a fourth does not.
    for (int i = 0; i < 9; ++i) content.AddSprite("s" + std::to_string(i), SolidSvg("#E03C28", 40, 40 + i));
    constexpr std::size_t kBudget = 20200;
    SpriteCache sprites(ctx->renderer(), files, log, 100, kBudget);
    auto req = [](int i) { return SpriteCache::Request{"s" + std::to_string(i), 40, 40 + i, false, false}; };
    auto get = [&](int i) { return sprites.Get("s" + std::to_string(i), 40, 40 + i); };
    auto frame = [&](std::initializer_list<int> which) {
        sprites.BeginFrame();
        for (int i : which) ASSERT_NE(get(i), nullptr);
    };
    frame({0, 1, 2});
    frame({0, 2});
    frame({2, 0, 3});  // over: the one not drawn for a frame goes
    EXPECT_FALSE(sprites.Has(req(1)));
    EXPECT_TRUE(sprites.Has(req(0)) && sprites.Has(req(2)) && sprites.Has(req(3)));

    // A new screen (a frame that makes a quarter of the budget or more) pushes out what only the last
    // frame drew as its own pictures come, so two screens are not kept side by side; one that alone
    // needs more than the budget keeps all it draws, frame after frame.
    std::vector<SDL_Texture*> drawn;
    sprites.BeginFrame();
    for (int i = 4; i < 9; ++i) drawn.push_back(get(i));
    EXPECT_FALSE(sprites.Has(req(0)) || sprites.Has(req(2)) || sprites.Has(req(3)));
    for (int again = 0; again < 3; ++again) {
        sprites.BeginFrame();
        for (int i = 4; i < 9; ++i)  // the same textures: none was let go and made again
            EXPECT_EQ(get(i), drawn[static_cast<std::size_t>(i - 4)]) << i;
    }
    EXPECT_FALSE(sprites.Has(req(0)) || sprites.Has(req(2)) || sprites.Has(req(3)));
    EXPECT_EQ(sprites.rasterisations(), 9);
    // Once it is no longer shown, the budget holds again, the longest undrawn going first.
    frame({8});
    sprites.BeginFrame();
    EXPECT_LE(sprites.textureBytes(), kBudget);
    EXPECT_TRUE(sprites.Has(req(8)));
    EXPECT_FALSE(sprites.Has(req(4)));
    EXPECT_GT(sprites.evictions(), 0);

    // The pixels of turned pictures are held the same way.
    constexpr std::size_t kTwo = 2u * 40u * 40u * 4u;
    SpriteCache turned(ctx->renderer(), files, log, 100, kTwo);
    turned.BeginFrame();
    const SDL_Surface* a = turned.Pixels("s0", 40, 40);
    turned.Pixels("s1", 40, 41);
    turned.Pixels("s2", 40, 42);
    EXPECT_EQ(turned.Pixels("s0", 40, 40), a);  // this frame's: kept though over
    turned.BeginFrame();
    turned.Pixels("s2", 40, 42);
    EXPECT_EQ(turned.pixelCount(), 3u);  // the last frame's stay
    turned.BeginFrame();
    EXPECT_LE(turned.pixelBytes(), kTwo);
    EXPECT_TRUE(turned.Has({"s2", 40, 42, false, true}));
}

TEST_F(SpriteCacheTest, HeldPicturesStayUntilReleasedAndTheScreenTheyWereHeldForFindsThem) {
    // Sprite i costs 40 x (40 + i) x 4 bytes: three fit in the budget.
    for (int i = 0; i < 8; ++i) content.AddSprite("s" + std::to_string(i), SolidSvg("#E03C28", 40, 40 + i));
    constexpr std::size_t kBudget = 20200;
    SpriteCache sprites(ctx->renderer(), files, log, 100, kBudget);
    auto req = [](int i) { return SpriteCache::Request{"s" + std::to_string(i), 40, 40 + i, false, false}; };
    auto get = [&](int i) { return sprites.Get("s" + std::to_string(i), 40, 40 + i); };
    auto frame = [&](std::initializer_list<int> which) {
        sprites.BeginFrame();
        for (int i : which) ASSERT_NE(get(i), nullptr);
    };
    sprites.Hold({req(0), req(1)});
    sprites.FinishPrefetch();
    ASSERT_TRUE(sprites.Has(req(0)) && sprites.Has(req(1)));
    // Frames of another screen, over the budget with them, leave them be.
    for (int f = 0; f < 3; ++f) frame({2, 3, 4});
    EXPECT_TRUE(sprites.Has(req(0)) && sprites.Has(req(1)));
    // Released as the screen they were held for comes: that frame makes large pictures of its own
    // first (a new screen, which pushes out the last screen's), and still finds them made.
    sprites.Release();
    frame({5, 6, 0, 1});
    EXPECT_EQ(sprites.rasterisations(), 7);
    EXPECT_EQ(sprites.Held(req(0)), false);
    // Not drawn for a frame after that, they go by the budget again.
    frame({5, 6});
    frame({5, 6});
    EXPECT_FALSE(sprites.Has(req(0)) || sprites.Has(req(1)));
    EXPECT_LE(sprites.textureBytes(), kBudget);

    // At most the budget and a half is held; the rest is only made ahead.
    sprites.Hold({req(0), req(1), req(2), req(3), req(7)});
    EXPECT_EQ(sprites.heldCount(), 4u);
    EXPECT_TRUE(sprites.Held(req(3)));
    EXPECT_FALSE(sprites.Held(req(7)));
    EXPECT_TRUE(log.Errors().empty());

    // Released before they are made (an opening skipped at once): what no worker has started is not
    // made at all.
    SpriteCache roomy(ctx->renderer(), files, log, 100, 1u << 20);
    std::vector<SpriteCache::Request> all;
    for (int i = 0; i < 8; ++i) all.push_back(req(i));
    roomy.Hold(all);
    EXPECT_EQ(roomy.heldCount(), all.size());
    roomy.Release();
    roomy.FinishPrefetch();
    EXPECT_LE(roomy.rasterisations(), static_cast<int>(SpriteCache::kPrefetchInFlight));
    EXPECT_EQ(roomy.prefetchPending(), 0u);
}

TEST_F(SpriteCacheTest, TheBudgetFollowsTheOutput) {
    // 64 x 64 output: far below the floor.
    EXPECT_EQ(ctx->sprites().maxBytes(), SpriteCache::kMinBytes);
    EXPECT_EQ(ctx->sprites().maxPixelBytes(), SpriteCache::kMinPixelBytes);
    ctx.reset();
    ctx = MakeOffscreen(content.root(), 1440, 2560, log);
    ASSERT_NE(ctx, nullptr);
    constexpr std::size_t kScreen = 1440u * 2560u * 4u;
    EXPECT_EQ(ctx->sprites().maxBytes(), SpriteCache::kScreensKept * kScreen);
    EXPECT_EQ(ctx->sprites().maxPixelBytes(), kScreen);
}

TEST_F(SpriteCacheTest, BackgroundPicturesAreMadeOnceAndKeptOnlyWhileTheyFit) {
    content.AddSprite("rich", RichSvg());
    constexpr std::size_t kBudget = 200u * 200u * 4u * 3u;
    SpriteCache sprites(ctx->renderer(), files, log, 100, kBudget);
    sprites.UseDiskCache(content.root() / "cache");
    sprites.BeginFrame();
    SDL_Texture* shown = sprites.Get("rich", 200, 200);  // on screen: half the budget
    ASSERT_NE(shown, nullptr);
    std::vector<SpriteCache::Request> next;
    for (int i = 0; i < 12; ++i) next.push_back({"rich", 100, 100 + i, i % 2 == 1, false});
    next.push_back({"rich", 150, 150, false, true});
    sprites.Prefetch(next);
    // Some are asked for at once, before their worker is done (or has started): made once all the same.
    EXPECT_NE(sprites.Get("rich", 100, 100), nullptr);
    EXPECT_NE(sprites.Pixels("rich", 150, 150), nullptr);
    for (int frame = 0; frame < 5000 && sprites.prefetchPending() > 0; ++frame) {
        sprites.BeginFrame();
        sprites.Get("rich", 200, 200);
        SDL_Delay(1);
    }
    EXPECT_EQ(sprites.prefetchPending(), 0u);
    EXPECT_EQ(sprites.rasterisations(), 1 + static_cast<int>(next.size()));
    // What is on screen stayed; the guesses filled the rest of the budget and no more; those left out
    // are on disk, so their first visit reads them back instead of rasterising.
    sprites.BeginFrame();
    EXPECT_EQ(sprites.Get("rich", 200, 200), shown);
    EXPECT_LE(sprites.textureBytes(), kBudget);
    int kept = 0;
    const SvgDiskCache disk(content.root() / "cache");
    for (const SpriteCache::Request& r : next) {
        kept += sprites.Has(r) ? 1 : 0;
        EXPECT_TRUE(disk.Has(RichSvg(), r.w, r.h)) << r.w << "x" << r.h;
    }
    EXPECT_GE(kept, 3);
    EXPECT_LT(kept, static_cast<int>(next.size()));
    const int before = sprites.rasterisations();
    for (const SpriteCache::Request& r : next)
        EXPECT_TRUE(r.pixels ? sprites.Pixels(r.name, r.w, r.h, r.desaturated) != nullptr
                             : sprites.Get(r.name, r.w, r.h, r.desaturated) != nullptr);
    EXPECT_EQ(sprites.rasterisations(), before);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SpriteCacheTest, ABrokenOrMissingSpriteAskedForAheadIsReportedOnceAndDrawsNothing) {
    content.AddSprite("broken", "<svg this is not a picture");
    SpriteCache sprites(ctx->renderer(), files, log);
    sprites.Prepare({{"broken", 30, 30, false, false}, {"missing", 30, 30, false, false}, {"../red", 9, 9}});
    sprites.Prefetch({{"broken", 31, 31, false, false}, {"missing", 20, 20, false, true}});
    sprites.FinishPrefetch();
    EXPECT_EQ(sprites.Get("broken", 30, 30), nullptr);
    EXPECT_EQ(sprites.Get("broken", 31, 31), nullptr);
    EXPECT_EQ(sprites.Pixels("missing", 20, 20), nullptr);
    EXPECT_EQ(sprites.Get("../red", 9, 9), nullptr);
    for (const char* name : {"broken", "missing", "../red"}) {
        int lines = 0;
        for (const std::string& e : log.Errors())
            lines += e.find(std::string("\"") + name + "\"") != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(SpriteCacheTest, ShuttingDownWhileWorkersAreBusyLeavesNothingBehind) {
    content.AddSprite("rich", RichSvg());
    for (int round = 0; round < 3; ++round) {
        auto sprites = std::make_unique<SpriteCache>(ctx->renderer(), files, log);
        sprites->UseDiskCache(content.root() / "cache");
        std::vector<SpriteCache::Request> many;
        for (int i = 0; i < 40; ++i) many.push_back({"rich", 300 + i, 300, i % 3 == 0, i % 4 == 0});
        sprites->Prefetch(many);
        if (round == 1) sprites->BeginFrame();
        if (round == 2) sprites->Clear();  // dropped while the workers are on them
        sprites.reset();                   // the workers stop; what they were making is dropped
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace vx
