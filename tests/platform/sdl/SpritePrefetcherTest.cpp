#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpritePrefetcher.h"
#include "platform/sdl/SpriteRequests.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

std::string GradientSvg(const std::string& from, const std::string& to) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60"><defs>)"
           R"(<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="100" y2="60">)"
           R"(<stop offset="0" stop-color=")" +
           from + R"("/><stop offset="1" stop-color=")" + to +
           R"(" stop-opacity="0.5"/></linearGradient></defs><rect width="100" height="60" rx="12" )"
           R"svg(fill="url(#g)"/><circle cx="30" cy="30" r="18" fill="#FFFFFF" fill-opacity="0.6"/></svg>)svg";
}

// A small game: a first screen with pictures drawn every way the renderer draws them (stretched,
// fitted, turned, scaled, under a disabled button, inside and outside a mask), and two hidden screens.
class SpritePrefetcherTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        for (const char* name : {"bg", "card", "ray", "icon", "panel", "tile", "deep", "menu"})
            content.AddSprite(name, GradientSvg("#203060", "#E0A040"));
        content.AddSprite("wide", GradientSvg("#E03C28", "#30C050"));
        content.AddSprite("broken", "<svg this is not a picture");
        Build();
    }

    GameObject* Picture(const std::string& name, GameObject* parent, Rect r, const std::string& sprite) {
        GameObject* go = scene.Create(name, parent);
        go->rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        go->Add<Image>()->sprite = sprite;
        return go;
    }

    void Build() {
        GameObject* bg = scene.Create("bg");
        bg->rect().Stretch();
        bg->Add<Image>()->sprite = "bg";
        Picture("card", nullptr, {100, 200, 400, 300}, "card");
        Picture("fitted", nullptr, {600, 200, 300, 300}, "wide")->Get<Image>()->preserveAspect = true;
        Picture("ray", nullptr, {200, 700, 500, 500}, "ray")->rect().localEuler.z = 30;
        Picture("grown", nullptr, {100, 1300, 200, 100}, "icon")->rect().localScale = {1.5f, 1.5f, 1};
        GameObject* off = Picture("off", nullptr, {500, 1300, 300, 120}, "card");
        off->Add<Button>()->interactable = false;
        Picture("label", off, {10, 10, 100, 100}, "icon");
        GameObject* view = Picture("view", nullptr, {0, 1500, 1080, 300}, "");
        view->Add<RectMask>();
        Picture("inside", view, {20, 20, 200, 200}, "tile");
        Picture("outside", view, {20, 400, 200, 200}, "deep");  // masked away: never drawn
        Picture("bad", nullptr, {900, 1500, 100, 100}, "broken");
        Picture("gone", nullptr, {900, 1700, 100, 100}, "missing");

        shop = scene.Create("Shop");
        shop->rect().Stretch();
        shop->Add<CanvasGroup>()->alpha = 0;  // it fades in when shown
        Picture("frame", shop, {40, 100, 1000, 1600}, "panel");
        Picture("item", shop, {100, 300, 240, 240}, "tile");
        Picture("sold", shop, {400, 300, 240, 240}, "wide")->Get<Image>()->preserveAspect = true;
        Picture("later", shop, {700, 300, 240, 240}, "deep")->SetActive(false);  // not part of the screen
        shop->SetActive(false);
        GameObject* popup = Picture("popup", nullptr, {240, 800, 600, 300}, "panel");
        Picture("ok", popup, {200, 200, 200, 80}, "icon");
        popup->SetActive(false);
        // A side menu waits outside the canvas, and slides in when it is shown.
        side = Picture("side", nullptr, {-700, 0, 600, 1920}, "menu");
        Picture("entry", side, {50, 300, 500, 120}, "card");
        side->SetActive(false);
    }

    void Open(int w, int h) {
        renderer.reset();
        ctx.reset();
        ctx = MakeOffscreen(content.root(), w, h, svc.log);
        ASSERT_NE(ctx, nullptr);
        renderer = std::make_unique<SceneRenderer>(*ctx);
    }
    Pixels Draw() {
        LayoutTree(*scene.root());
        renderer->Render(*scene.root());
        return ReadBack(*ctx);
    }
    int ErrorsNaming(const std::string& sprite) const {
        int n = 0;
        for (const std::string& e : svc.log.Errors()) n += e.find("\"" + sprite + "\"") != std::string::npos;
        return n;
    }

    TestServices svc;
    TempContent content;
    Scene scene;
    GameObject* shop = nullptr;
    GameObject* side = nullptr;
    std::unique_ptr<SdlContext> ctx;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(SpritePrefetcherTest, TheFirstScreenIsMadeBeforeItsFirstFrameAndLooksAsIfMadeOneByOne) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{270, 480}, {400, 500}}) {
        Open(w, h);
        const Pixels serial = Draw();  // each sprite made by the renderer as it meets it
        const int made = ctx->sprites().rasterisations();
        ASSERT_GT(made, 5);

        Open(w, h);
        SpritePrefetcher prefetch(*ctx);
        LayoutTree(*scene.root());
        prefetch.BeforeFrame(*scene.root());
        EXPECT_EQ(ctx->sprites().rasterisations(), made) << w << "x" << h;
        const Pixels parallel = Draw();
        EXPECT_EQ(ctx->sprites().rasterisations(), made) << "the first frame made nothing itself";
        EXPECT_TRUE(parallel.argb == serial.argb) << w << "x" << h;
        EXPECT_FALSE(ctx->sprites().Has({"deep", 1, 1}));  // nothing outside its mask
    }
    // A damaged or missing sprite is still told of once in each of the four runs, and draws nothing.
    EXPECT_EQ(ErrorsNaming("broken"), 4);
    EXPECT_EQ(ErrorsNaming("missing"), 4);
    EXPECT_EQ(svc.log.Errors().size(), 8u);
}

TEST_F(SpritePrefetcherTest, HiddenScreensAreMadeInTheBackgroundAndTheirFirstVisitRasterisesNothing) {
    Open(270, 480);
    SpritePrefetcher prefetch(*ctx);
    LayoutTree(*scene.root());
    prefetch.BeforeFrame(*scene.root());
    renderer->Render(*scene.root());
    prefetch.AfterFrame(*scene.root());
    EXPECT_EQ(prefetch.screens(), 3u);  // the shop, the popup and the side menu
    EXPECT_GE(prefetch.prefetched(), 4u);
    EXPECT_FALSE(shop->activeSelf());  // found and laid out without being shown
    // Frames go on; finished pictures become textures a few at a time.
    for (int frame = 0; frame < 5000 && ctx->sprites().prefetchPending() > 0; ++frame) {
        Draw();
        SDL_Delay(1);
    }
    ASSERT_EQ(ctx->sprites().prefetchPending(), 0u);
    const int before = ctx->sprites().rasterisations();
    shop->SetActive(true);
    Draw();
    Draw();
    shop->Get<CanvasGroup>()->alpha = 1;
    Draw();
    EXPECT_EQ(ctx->sprites().rasterisations(), before) << "the shop's first visit rasterised";
    shop->SetActive(false);
    side->SetActive(true);
    for (float x = -700; x <= 0; x += 140) {  // sliding in
        side->rect().anchoredPosition.x = x;
        Draw();
    }
    EXPECT_EQ(ctx->sprites().rasterisations(), before) << "the side menu's first visit rasterised";
    EXPECT_EQ(ErrorsNaming("broken"), 1);
    EXPECT_EQ(ErrorsNaming("missing"), 1);
}

TEST_F(SpritePrefetcherTest, AScreenOpenedBeforeItsPicturesAreDoneWaitsForThemOrMakesThemOnce) {
    Open(400, 500);
    SpritePrefetcher prefetch(*ctx);
    Draw();
    prefetch.AfterFrame(*scene.root());
    const std::size_t asked = prefetch.prefetched();
    shop->SetActive(true);  // at once: most of its pictures are still queued or being made
    shop->Get<CanvasGroup>()->alpha = 1;
    const Pixels early = Draw();
    for (int frame = 0; frame < 5000 && ctx->sprites().prefetchPending() > 0; ++frame) Draw();
    EXPECT_LE(ctx->sprites().rasterisations(), static_cast<int>(11 + asked));  // nothing made twice
    // The same picture as a run that never prefetched (drawn until every size has been made: a second
    // size of a sprite on screen is made by a worker once it has held for two frames).
    const int made = ctx->sprites().rasterisations();
    Open(400, 500);
    Draw();
    Draw();
    for (int frame = 0; frame < 5000 && ctx->sprites().prefetchPending() > 0; ++frame) Draw();
    EXPECT_TRUE(Draw().argb == early.argb);
    EXPECT_LE(ctx->sprites().rasterisations(), made);
}

TEST_F(SpritePrefetcherTest, ASharedBackgroundsOtherLooksAreMadeAheadAtItsSize) {
    content.AddSprite("bg_shop", GradientSvg("#401020", "#20E0A0"));
    content.AddSprite("bg_bag", GradientSvg("#102040", "#E0E020"));
    Open(270, 480);
    ctx->sprites().UseDiskCache(content.root() / "cache");
    SpritePrefetcher prefetch(*ctx);
    Draw();
    GameObject* bg = scene.root()->child(0);
    ASSERT_EQ(bg->Get<Image>()->sprite, "bg");
    prefetch.AlsoAs(*bg, {"bg", "bg_shop", "", "bg_bag", "missing_bg"});
    EXPECT_EQ(prefetch.prefetched(), 3u);  // not the look it has, nor an empty name
    ctx->sprites().FinishPrefetch();
    const int before = ctx->sprites().rasterisations();
    for (const char* look : {"bg_shop", "bg_bag"}) {  // a screen opens and gives it its look
        bg->Get<Image>()->sprite = look;
        Draw();
    }
    EXPECT_EQ(ctx->sprites().rasterisations(), before);
    EXPECT_EQ(ErrorsNaming("missing_bg"), 1);
    prefetch.AlsoAs(*Picture("plain", nullptr, {0, 0, 10, 10}, ""), {"bg_shop"});  // no picture: nothing
    EXPECT_EQ(prefetch.prefetched(), 3u);
}

// A motion that has played out (an opening's burst) lets go of what was held for it before the close;
// what was hinted for other views stays held until then.
TEST_F(SpritePrefetcherTest, AViewThatIsDoneLetsGoOfWhatWasHeldForItAndUnderItOnly) {
    Open(270, 480);
    SpritePrefetcher prefetch(*ctx);
    Draw();
    SpriteCache& sprites = ctx->sprites();
    GameObject* popup = scene.Find("popup");
    ASSERT_NE(popup, nullptr);
    prefetch.WillShow(*shop);
    const std::size_t shopHeld = sprites.heldCount();
    prefetch.WillTurn(*scene.Find("ray"));
    const std::size_t rayHeld = sprites.heldCount() - shopHeld;
    popup->SetActive(true);
    prefetch.WillShow(*popup);
    prefetch.WillShowAs(*popup->FindChild("ok"), {"tile", "deep"});  // a picture under it
    popup->SetActive(false);
    ASSERT_GT(shopHeld, 0u);
    ASSERT_GT(rayHeld, 0u);
    ASSERT_GE(sprites.heldCount(), shopHeld + rayHeld + 3);  // the panel and the two looks at least

    prefetch.Done(*popup);
    EXPECT_EQ(sprites.heldCount(), shopHeld + rayHeld);
    prefetch.Done(*popup);  // told twice: nothing more goes
    EXPECT_EQ(sprites.heldCount(), shopHeld + rayHeld);
    prefetch.Done(*scene.Find("ray"));
    EXPECT_EQ(sprites.heldCount(), shopHeld);
    prefetch.Release();
    EXPECT_EQ(sprites.heldCount(), 0u);
}

TEST_F(SpritePrefetcherTest, ListsWhatTheRendererDraws) {
    Open(270, 480);
    LayoutTree(*scene.root());
    SpriteRequestOptions o;
    o.viewport = ctx->Viewport();
    o.softwareTarget = ctx->SoftwareTarget() != nullptr;
    const std::vector<SpriteCache::Request> shown = ListSpriteRequests(*scene.root(), ctx->sprites(), o);
    auto has = [](const std::vector<SpriteCache::Request>& list, const std::string& name, bool grey,
                  bool pixels) {
        for (const SpriteCache::Request& r : list)
            if (r.name == name && r.desaturated == grey && r.pixels == pixels) return true;
        return false;
    };
    EXPECT_TRUE(has(shown, "bg", false, false));
    EXPECT_TRUE(has(shown, "ray", false, o.softwareTarget));  // turned: blended from its pixels
    EXPECT_TRUE(has(shown, "card", true, false));             // under the disabled button
    EXPECT_TRUE(has(shown, "icon", true, false));
    EXPECT_TRUE(has(shown, "tile", false, false));
    EXPECT_FALSE(has(shown, "deep", false, false));   // outside its mask
    EXPECT_FALSE(has(shown, "panel", false, false));  // hidden screens are not shown

    o.asShown = true;
    ForceRebuildLayoutImmediate(*shop);
    const std::vector<SpriteCache::Request> next = ListSpriteRequests(*shop, ctx->sprites(), o);
    EXPECT_TRUE(has(next, "panel", false, false));  // though it fades in from nothing
    EXPECT_TRUE(has(next, "wide", false, false));
    EXPECT_FALSE(has(next, "deep", false, false));  // its own hidden parts stay out
    EXPECT_EQ(next.size(), 3u);
}

}  // namespace
}  // namespace vx
