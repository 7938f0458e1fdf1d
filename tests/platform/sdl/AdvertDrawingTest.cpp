// The local advert drawn frame after frame with the game's own sprites and fonts, as a player watches
// it: its memory holds. Every picture SDL allocates stays within a few screens of pixels (a picture
// drawn far beyond the screen makes SDL's software renderer allocate its whole size), the pictures are
// made a bounded number of times over the whole advert rather than every frame, and the caches stay
// within their budgets from the first second to the last.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ads/AdvertOverlay.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

constexpr float kFrame = 1.f / 60.f;
const std::string kKey = "00112233445566778899aabbccddeeff0011223344556677";

// SDL's allocations passed on to its own functions, the largest single one since Reset noted.
class LargestAllocation {
public:
    LargestAllocation() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    ~LargestAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static std::size_t Take() { return largest_.exchange(0); }

private:
    static void Note(std::size_t bytes) {
        std::size_t seen = largest_.load();
        while (bytes > seen && !largest_.compare_exchange_weak(seen, bytes)) {
        }
    }
    static void* Malloc(std::size_t n) {
        Note(n);
        return malloc_(n);
    }
    static void* Calloc(std::size_t count, std::size_t n) {
        Note(count * n);
        return calloc_(count, n);
    }
    static void* Realloc(void* p, std::size_t n) {
        Note(n);
        return realloc_(p, n);
    }
    static void Free(void* p) { free_(p); }

    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::atomic<std::size_t> largest_{0};
};

TEST(AdvertDrawingTest, AWholeAdvertDrawsWithinAFewScreensOfMemory) {
    std::string why;
    if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    constexpr int kW = 270, kH = 480;
    constexpr std::size_t kScreen = std::size_t{kW} * kH * 4;
    CaptureLog log;
    std::unique_ptr<SdlContext> ctx = MakeOffscreen(fs::path(VX_BINARY_DIR) / "content", kW, kH, log);
    ASSERT_NE(ctx, nullptr);
    SceneRenderer renderer(*ctx);
    RecordingAudio audio;
    LocalAdvertService ads(AdvertFill::Fill, log);
    AdvertOverlay* overlay = nullptr;
    Application::ClearRequests();
    Engine engine([&](Scene& s) {
        GameObject* canvas = s.Create("Canvas");
        canvas->rect().Stretch();
        AdvertCaptions captions;
        captions.translate = [](const std::string& key) { return "[" + key + "]"; };
        overlay = AdvertOverlay::Build(s, canvas, ads, {}, captions);
    });
    engine.Load();
    ads.Initialize(kKey, {.interstitial = true, .rewardedVideo = true}, true);
    for (int i = 0; i < 70; ++i) engine.Frame(kFrame);  // loaded
    ASSERT_TRUE(ads.Show(AdvertType::RewardedVideo));

    const LargestAllocation allocations;
    int frames = 0;
    std::size_t largest = 0;
    const int madeBefore = ctx->sprites().rasterisations() + ctx->sprites().diskHits();
    const int linesBefore = ctx->text().linesRendered();
    for (; frames < 16 * 60 && overlay->view()->activeInHierarchy(); ++frames) {
        SCOPED_TRACE("frame " + std::to_string(frames) + " of the advert");
        engine.Frame(kFrame);
        renderer.Render(*engine.scene().root());
        ctx->Present();
        largest = std::max(largest, LargestAllocation::Take());
        ASSERT_LE(largest, 4 * kScreen) << "a picture several screens large";
        // What the frame before drew is kept whatever the budget: twice the budget at most.
        ASSERT_LE(ctx->sprites().textureBytes(), 2 * ctx->sprites().maxBytes());
        ASSERT_LE(ctx->sprites().pixelBytes(), 2 * ctx->sprites().maxPixelBytes());
        ASSERT_LE(ctx->text().lineTextureBytes(), 2 * ctx->text().lineBudget());
    }
    EXPECT_GT(frames, 14 * 60) << "the advert played to its end";
    EXPECT_FALSE(overlay->view()->activeInHierarchy());
    // The advert has some thirty pictures, a few of them popping in through several sizes, and a dozen
    // changing texts: made anew every frame they would be counted in thousands.
    EXPECT_LT(ctx->sprites().rasterisations() + ctx->sprites().diskHits() - madeBefore, 160);
    EXPECT_LT(ctx->text().linesRendered() - linesBefore, 300);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    Application::ClearRequests();
}

// The level badge's number pops in from nothing and then pulses, its scale new every frame: drawn
// from a layout made at its first, vanishing size and stretched to its full size, one digit would cover
// many screens.
TEST(AdvertDrawingTest, ALabelPoppingInFromNothingNeverDrawsLargerThanItsRectangle) {
    std::string why;
    if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
    constexpr int kW = 270, kH = 480;
    constexpr std::size_t kScreen = std::size_t{kW} * kH * 4;
    CaptureLog log;
    std::unique_ptr<SdlContext> ctx = MakeOffscreen(fs::path(VX_BINARY_DIR) / "content", kW, kH, log);
    ASSERT_NE(ctx, nullptr);
    SceneRenderer renderer(*ctx);
    Scene scene;
    GameObject* canvas = scene.Create("Canvas");
    canvas->rect().Stretch();
    GameObject* badge = scene.Create("badge", canvas);
    badge->rect().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    Text* number = badge->Add<Text>();
    number->text = "1";
    number->fontSize = 72;
    number->outlineWidth = 4;
    number->shrinkToFit = true;

    const LargestAllocation allocations;
    int drawn = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // From a ten-thousandth of its size to its full size in half a second, then a pulse.
        const float s = frame < 30 ? 1e-4f * std::pow(1.1e4f, frame / 29.f)
                                   : 1 + 0.15f * std::sin(static_cast<float>(frame) * 0.7f);
        SCOPED_TRACE("frame " + std::to_string(frame) + " at scale " + std::to_string(s));
        badge->rect().localScale = {s, s, 1};
        LayoutTree(*scene.root());
        renderer.Render(*scene.root());
        ctx->Present();
        drawn += renderer.stats().draws;
        const std::size_t largest = LargestAllocation::Take();
        ASSERT_LE(largest, kScreen) << "a digit drawn far beyond its badge";
    }
    EXPECT_GT(drawn, 100) << "the digit was drawn";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace vx
