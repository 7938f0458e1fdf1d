#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "platform/scene/Scene.h"
#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

// The red and the green match the fill colours of the SVG sprites written in SetUp, so a sprite
// and a flat fill can be checked against the same constant. Change them together.
constexpr uint32_t kBg = 0x203040;
constexpr uint32_t kRed = 0xE03C28;
constexpr uint32_t kGreen = 0x30C050;
constexpr uint32_t kLetterbox = SceneRenderer::kLetterboxRgb;

Color ColorOf(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// `over` blended onto `under` at opacity a.
uint32_t Mix(uint32_t under, uint32_t over, float a) {
    // Each channel is mixed on its own and rounded to nearest; the top byte stays 0, which Near
    // ignores. Mixing green 0xC0 over black at 0.8 gives 153.6, so 154.
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const float u = static_cast<float>(Channel(under, shift)),
                    o = static_cast<float>(Channel(over, shift));
        out |= static_cast<uint32_t>(std::lround(u + (o - u) * a)) << shift;
    }
    return out;
}

// Holds one scene, one content folder and one offscreen output per test. Nothing can be drawn
// before Open has been called, since SetUp only writes the sprites.
class SceneRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Skipping here also keeps the test body from running, so a machine without the offscreen
        // driver reports a skip and not a failure.
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        content.AddSprite("red", SolidSvg("#E03C28"));
        content.AddSprite("green", SolidSvg("#30C050"));
        content.AddSprite("wide_red", SolidSvg("#E03C28", 200, 100));
        content.AddSprite("broken", "<svg this is not a picture");
        // Green with a red top-left quarter.
        content.AddSprite("corner",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2" viewBox="0 0 2 2">)"
                          R"(<rect width="2" height="2" fill="#30C050"/><rect width="1" height="1" )"
                          R"(fill="#E03C28"/></svg>)");
    }

    // Can be called again within a test to change the output size; the scene is kept. The renderer
    // was built on the context, so it goes first, and the old context is gone before the next one
    // starts.
    void Open(int w, int h) {
        renderer.reset();
        ctx.reset();
        ctx = MakeOffscreen(content.root(), w, h, svc.log);
        ASSERT_NE(ctx, nullptr) << "the offscreen context did not start: "
                                << (svc.log.Errors().empty() ? "" : svc.log.Errors().back());
        renderer = std::make_unique<SceneRenderer>(*ctx);
    }

    // An object at a fixed canvas rectangle (top-left anchored in its parent).
    GameObject* Place(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = scene.Create(name, parent);
        go->rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        return go;
    }
    GameObject* Picture(const std::string& name, GameObject* parent, Rect r, const std::string& sprite,
                        uint32_t tint = 0xFFFFFF) {
        GameObject* go = Place(name, parent, r);
        Image* img = go->Add<Image>();
        img->sprite = sprite;
        img->color = ColorOf(tint);
        return go;
    }
    // An image without a sprite name is a flat fill, stretched over the whole canvas. Siblings
    // draw in the order of creation, so this must be created before anything that should be seen
    // on top of it.
    GameObject* Background(uint32_t rgb = kBg) {
        GameObject* go = scene.Create("background");
        go->rect().Stretch();
        go->Add<Image>()->color = ColorOf(rgb);
        return go;
    }

    // Layout must come first, so that the renderer sees the rectangles that follow from the latest
    // changes. The pixels returned are the whole output, even when Render redrew only a part of it
    // or nothing.
    Pixels Draw() {
        LayoutTree(*scene.root());
        renderer->Render(*scene.root());
        return ReadBack(*ctx);
    }

    // Pixels in a canvas rectangle that differ clearly from `rgb`.
    int CountOther(const Pixels& px, Rect canvas, uint32_t rgb) const {
        // The two corners are converted to output pixels and cut to whole numbers, with the right
        // and bottom edges left out. The rectangle must lie inside the output, because Pixels::At
        // reports a failure for a pixel beyond it. The wide tolerance of 40 keeps faintly smoothed
        // edges from counting as different.
        const Vec2 a = ctx->Viewport().ToOutput({canvas.x, canvas.y});
        const Vec2 b = ctx->Viewport().ToOutput({canvas.x + canvas.w, canvas.y + canvas.h});
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (!Near(px.At(x, y), rgb, 40)) ++n;
        return n;
    }

    // The counterpart of CountOther with the same rounding and tolerance. Half-covered edge pixels
    // may count in neither test, so the two counts answer different questions about smoothed
    // glyphs.
    int CountNear(const Pixels& px, Rect canvas, uint32_t rgb) const {
        const Vec2 a = ctx->Viewport().ToOutput({canvas.x, canvas.y});
        const Vec2 b = ctx->Viewport().ToOutput({canvas.x + canvas.w, canvas.y + canvas.h});
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (Near(px.At(x, y), rgb, 40)) ++n;
        return n;
    }

    // The order matters, because members are destroyed from the last to the first: the renderer
    // goes before its context, and both go before the content folder and the log that the context
    // was created with.
    TestServices svc;
    TempContent content;
    Scene scene;
    std::unique_ptr<SdlContext> ctx;
    std::unique_ptr<SceneRenderer> renderer;
};

// Lets one test body run for several output sizes, each a width and height pair.
class SceneRendererSizeTest : public SceneRendererTest,
                              public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SceneRendererSizeTest, DrawsBackgroundSpriteAndText) {
    Open(GetParam().first, GetParam().second);
    Background();
    Picture("sprite", nullptr, {440, 200, 200, 200}, "red");
    GameObject* label = Place("label", nullptr, {90, 1200, 900, 200});
    Text* text = label->Add<Text>();
    text->text = "Hello VexaBox";
    text->fontSize = 96;
    text->bold = true;
    Pixels px = Draw();

    // Opposite corners, one pixel in from the edges: the stretched background has to reach both
    // ends of the output.
    EXPECT_TRUE(Near(px.At(1, 1), kBg)) << Hex(px.At(1, 1));
    EXPECT_TRUE(Near(px.At(px.w - 2, px.h - 2), kBg)) << Hex(px.At(px.w - 2, px.h - 2));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 300}), kRed)) << Hex(px.AtCanvas(*ctx, {540, 300}));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 800}), kBg));
    // Glyphs cover part of the label's rectangle, and nothing of it spills far outside.
    const int inLabel = CountOther(px, {90, 1200, 900, 200}, kBg);
    // The limit grows with the output: 324 pixels at 270x480 and 5184 at 1080x1920, so the text
    // has to cover a similar share at either size.
    EXPECT_GT(inLabel, px.w * px.h / 400);
    EXPECT_EQ(CountOther(px, {90, 1000, 900, 150}, kBg), 0);
}

// A quarter of the canvas size and the full canvas size; both have its proportions, so no
// letterbox appears.
INSTANTIATE_TEST_SUITE_P(Outputs, SceneRendererSizeTest,
                         testing::Values(std::pair{270, 480}, std::pair{1080, 1920}));

TEST_F(SceneRendererTest, LetterboxesAnOutputOfOtherProportions) {
    struct Case {
        int w, h;
        int barX, barY;        // a pixel on a letterbox bar
        int canvasX, canvasY;  // a pixel just inside the canvas
    };
    // 800x480: the canvas is 270 wide, from x 265; 270x700: it is 480 high, from y 110.
    const Case cases[] = {{800, 480, 263, 240, 266, 240}, {270, 700, 135, 108, 135, 111}};
    Background();
    // The same scene is drawn on both outputs. At 800x480 the height limits the scale: 480 x 1080
    // / 1920 = 270 pixels of width, leaving (800 - 270) / 2 = 265 on each side.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Open(c.w, c.h);
        Pixels px = Draw();
        EXPECT_TRUE(Near(px.At(c.barX, c.barY), kLetterbox, 2)) << Hex(px.At(c.barX, c.barY));
        // The mirrored point checks the opposite bar. For the first case it is x = 800 - 1 - 263 =
        // 536, just past the canvas, whose last column is 534.
        EXPECT_TRUE(Near(px.At(c.w - 1 - c.barX, c.h - 1 - c.barY), kLetterbox, 2));
        EXPECT_TRUE(Near(px.At(c.canvasX, c.canvasY), kBg)) << Hex(px.At(c.canvasX, c.canvasY));
        EXPECT_TRUE(Near(px.At(c.w / 2, c.h / 2), kBg));
    }
}

TEST_F(SceneRendererTest, CanvasGroupsMultiplyAlphaDownTheirSubtree) {
    Open(270, 480);
    Background();
    struct Case {
        float groupAlpha;
        float innerAlpha;  // a second group inside (1: none)
        float imageAlpha;
        bool groupEnabled;
        float expected;
    };
    // The expected opacity is the product of the enabled groups and the image's own alpha: 0.5 x
    // 0.5 = 0.25 for nested groups, and the same for a group over a half-clear image. The fourth
    // case has a disabled group with alpha 0, which must count as 1.
    const Case cases[] = {
        {0, 1, 1, true, 0},  {0.5f, 1, 1, true, 0.5f},     {0.5f, 0.5f, 1, true, 0.25f},
        {0, 1, 1, false, 1}, {0.5f, 1, 0.5f, true, 0.25f}, {1, 0, 1, true, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        GameObject* outer =
            Place("group" + std::to_string(i), nullptr, {static_cast<float>(i) * 160 + 40, 800, 120, 120});
        CanvasGroup* g = outer->Add<CanvasGroup>();
        g->alpha = c.groupAlpha;
        g->SetEnabled(c.groupEnabled);
        GameObject* inner = Place("inner", outer, {0, 0, 120, 120});
        inner->Add<CanvasGroup>()->alpha = c.innerAlpha;
        GameObject* pic = Picture("pic", inner, {0, 0, 120, 120}, "red");
        pic->Get<Image>()->color.a = c.imageAlpha;
    }
    Pixels px = Draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Every case has its own column, 160 units apart. Its picture starts at 40 and is 120
        // wide, so 100 is its centre.
        const uint32_t got = px.AtCanvas(*ctx, {static_cast<float>(i) * 160 + 100, 860});
        EXPECT_TRUE(Near(got, Mix(kBg, kRed, cases[i].expected), 8)) << Hex(got);
    }
}

// Separates two ways of switching off: an inactive object takes its whole subtree with it, while a
// disabled component hides only itself.
TEST_F(SceneRendererTest, InactiveObjectsAndDisabledPicturesDrawNothing) {
    Open(270, 480);
    Background();
    GameObject* off = Picture("off", nullptr, {100, 100, 300, 300}, "red");
    Picture("childOfOff", off, {0, 0, 300, 300}, "green");
    off->SetActive(false);
    GameObject* disabled = Picture("disabled", nullptr, {600, 100, 300, 300}, "red");
    disabled->Get<Image>()->SetEnabled(false);
    Picture("childOfDisabled", disabled, {100, 100, 100, 100}, "green");
    Pixels px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {250, 250}), kBg));
    // This point lies on the disabled picture but outside its child, which covers only 700 to 800
    // across.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {620, 120}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {750, 250}), kGreen));  // the child of a disabled picture still shows
}

TEST_F(SceneRendererTest, ChildrenAndLaterSiblingsDrawOnTop) {
    Open(270, 480);
    Background();
    GameObject* parent = Picture("parent", nullptr, {100, 100, 400, 400}, "red");
    Picture("child", parent, {200, 0, 200, 400}, "green");
    Picture("first", nullptr, {600, 100, 300, 300}, "green");
    Picture("second", nullptr, {700, 100, 300, 300}, "", kRed);  // a flat fill
    Pixels px = Draw();
    // Each pair is sampled twice, once where only the lower picture lies and once where the two
    // overlap. The siblings share 700 to 900 across, so 650 shows the first and 800 the second.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {200, 300}), kRed));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {400, 300}), kGreen));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {650, 200}), kGreen));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {800, 200}), kRed));
}

TEST_F(SceneRendererTest, PressedButtonsShrinkAndDarkenTheirSubtree) {
    // At this size one canvas unit is one pixel, which the checks below need, as they look only a
    // few units to either side of an edge.
    Open(1080, 1920);
    Background(0x000000);
    GameObject* pressed = Picture("pressed", nullptr, {40, 200, 500, 300}, "", 0xFFFFFF);
    pressed->Add<Button>()->SetPressed(true);
    Picture("icon", pressed, {200, 100, 100, 100}, "green");
    GameObject* normal = Picture("normal", nullptr, {560, 200, 500, 300}, "", 0xFFFFFF);
    normal->Add<Button>();
    Pixels px = Draw();
    // 96% around the centre: 10 units come off each side of a 500-wide button.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {100, 350}), 0xCCCCCC, 3)) << Hex(px.AtCanvas(*ctx, {100, 350}));
    // The shrunken button is 480x288 around (290, 350), so it starts at x 50 and y 206. Both x 45
    // here and y 203 in the next check lie in the strip that it gave up.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {45, 350}), 0x000000, 3)) << Hex(px.AtCanvas(*ctx, {45, 350}));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {290, 203}), 0x000000, 3));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {290, 350}), Mix(0, kGreen, 0.8f), 4))
        << Hex(px.AtCanvas(*ctx, {290, 350}));
    // The icon's own rectangle (240..340 across) shrank towards the button's centre too: it starts at 242.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {240, 350}), 0xCCCCCC, 3)) << Hex(px.AtCanvas(*ctx, {240, 350}));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {243, 350}), Mix(0, kGreen, 0.8f), 4));
    // Five units inside the left edge of the button that is not pressed. Had it shrunk as well, it
    // would start at 570 and this point would be black.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {565, 350}), 0xFFFFFF, 3));
}

TEST_F(SceneRendererTest, ButtonsThatAreNotInteractableLookGreyAndFaded) {
    Open(270, 480);
    Background();
    GameObject* off = Picture("off", nullptr, {100, 200, 400, 400}, "red");
    off->Add<Button>()->interactable = false;
    // The child hangs below the button's own rectangle, so it turns grey only if the look is
    // passed down the subtree and not merely applied to the button's area.
    Picture("flat", off, {0, 450, 400, 100}, "", kGreen);
    Pixels px = Draw();
    // The sprite's luma (Rec. 601) at 60% over the background.
    const uint32_t greyRed = 0x6B6B6B, greyGreen = 0x888888;
    // For the red, 0.299 x 224 + 0.587 x 60 + 0.114 x 40 is about 107, or 0x6B. At 60% over the
    // background's red channel of 32 that leaves 32 + 75 x 0.6 = 77.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 300}), Mix(kBg, greyRed, 0.6f), 6))
        << Hex(px.AtCanvas(*ctx, {300, 300}));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 700}), Mix(kBg, greyGreen, 0.6f), 6))
        << Hex(px.AtCanvas(*ctx, {300, 700}));
}

TEST_F(SceneRendererTest, RectMasksClipDescendantsAndNestedMasksIntersect) {
    Open(270, 480);
    Background();
    GameObject* mask = Place("mask", nullptr, {200, 200, 400, 400});
    mask->Add<RectMask>();
    Picture("everything", mask, {-200, -200, 1080, 1920}, "red");
    // In canvas units the outer mask covers 200 to 600 and the inner one 500 to 900 on both axes,
    // so only 500 to 600 may show green. The point (550, 550) lies in that overlap.
    GameObject* inner = Place("inner", mask, {300, 300, 400, 400});  // reaches out of the outer mask
    inner->Add<RectMask>();
    Picture("insideInner", inner, {-500, -500, 2000, 2000}, "green");
    // A plain parent does not clip: its picture reaches 1000 across and 1500 down although the
    // parent ends at 800 and 1300. It also shows that the clip of the masks before it has been
    // lifted.
    GameObject* unmasked = Place("unmasked", nullptr, {700, 1200, 100, 100});
    Picture("free", unmasked, {0, 0, 300, 300}, "green");
    Pixels px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 300}), kRed));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {150, 300}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 650}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {550, 550}), kGreen));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {650, 650}), kBg));  // inside the inner mask, outside the outer
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {950, 1450}), kGreen));
}

TEST_F(SceneRendererTest, RotatedAndFittedPictures) {
    Open(270, 480);
    Background();
    GameObject* bar = Picture("bar", nullptr, {240, 910, 600, 100}, "", kGreen);
    // The pivot is also the centre of the turn. With it in the middle and placed at (540, 960),
    // the 600x100 bar turned by 90 degrees covers 490 to 590 across and 660 to 1260 down.
    bar->rect().pivot = {0.5f, 0.5f};
    bar->rect().anchoredPosition = {540, 960};
    bar->rect().localEuler.z = 90;
    GameObject* fitted = Picture("fitted", nullptr, {100, 100, 400, 400}, "wide_red");
    fitted->Get<Image>()->preserveAspect = true;
    // Negative scales around the centre.
    GameObject* mirrored = Picture("mirrored", nullptr, {}, "corner");
    // With a centred pivot the negative scale flips the picture in place, so it still covers 100
    // to 500 across and only its red quarter changes sides.
    mirrored->rect().Place({0, 0}, {0.5f, 0.5f}, {300, 1300}, {400, 200});
    mirrored->rect().localScale = {-1, 1, 1};
    GameObject* upsideDown = Picture("upsideDown", nullptr, {}, "corner");
    upsideDown->rect().Place({0, 0}, {0.5f, 0.5f}, {800, 1300}, {400, 200});
    upsideDown->rect().localScale = {1, -1, 1};
    Pixels px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {150, 1250}), kGreen));  // mirrored: red at the top right
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {450, 1250}), kRed));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {650, 1350}), kRed));  // upside down: red at the bottom left
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {650, 1250}), kGreen));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {950, 1350}), kGreen));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 960 - 250}), kGreen));
    // The bar would cover this point if it had not been turned, as it would then reach from 240 to
    // 840 across.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540 + 250, 960}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 300}), kRed));
    // The fitted picture is centred in its square, so it covers 200 to 400 down and leaves 100
    // units free above and below.
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {300, 150}), kBg));  // a 2:1 sprite fills 400x200 of the square
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {120, 300}), kRed));
}

TEST_F(SceneRendererTest, BadSpritesAreReportedOnceAndDrawNothing) {
    Open(270, 480);
    Background();
    Picture("missing", nullptr, {100, 100, 200, 200}, "no_such_sprite");
    Picture("broken", nullptr, {400, 100, 200, 200}, "broken");
    // The path leads to a sprite file that does exist, so a blank result shows that the name was
    // refused and not that the file was missing.
    Picture("sneaky", nullptr, {700, 100, 200, 200}, "../sprites/red");
    GameObject* fitted = Picture("fittedMissing", nullptr, {100, 400, 200, 200}, "also_missing");
    fitted->Get<Image>()->preserveAspect = true;
    Pixels px;
    // Several frames, because a sprite that failed must be remembered: each name may appear in
    // just one error line, however often its picture comes up for drawing.
    for (int frame = 0; frame < 3; ++frame) px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {200, 200}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {500, 200}), kBg));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {800, 200}), kBg));
    for (const char* name : {"no_such_sprite", "broken", "../sprites/red", "also_missing"}) {
        int lines = 0;
        for (const std::string& e : svc.log.Errors()) lines += e.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
}

TEST_F(SceneRendererTest, ParticlesDrawTheirSpriteWhereTheyAre) {
    Open(270, 480);
    Background();
    GameObject* emitter = Place("emitter", nullptr, {539, 959, 2, 2});
    ParticleSystem* ps = emitter->Add<ParticleSystem>();
    ps->textureSheetSprites = {"green"};
    ps->prewarm = false;
    ps->emissionRate = 1000;
    // The rate would give 100 particles in the 0.1 seconds simulated below; this cap stops at 4.
    ps->maxParticles = 4;
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->sizeMin = ps->sizeMax = 200;
    // Without speed, spin or fade the particles stay as solid squares of 200 units at the emitter,
    // covering 860 to 1060 down. A long life keeps them out of their closing fade.
    ps->velocityMin = ps->velocityMax = {0, 0};
    ps->spinMin = ps->spinMax = 0;
    ps->fadeIn = 0;
    ps->startColor = {1, 1, 1, 1};
    LayoutTree(*scene.root());
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->particles().size(), 4u);
    Pixels px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 960}), kGreen)) << Hex(px.AtCanvas(*ctx, {540, 960}));
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 700}), kBg));
    ps->SetEnabled(false);
    px = Draw();
    EXPECT_TRUE(Near(px.AtCanvas(*ctx, {540, 960}), kBg));
}

TEST(SceneRendererParticleAlpha, FadesInOverFadeInAndOutOverTheLastThirtyPercent) {
    struct Case {
        float start, fadeIn, age, life, expected;
    };
    // With a start of 0.8 and a fade-in of 0.5, age 0.25 is halfway in and gives 0.4. Age 8.5 of
    // 10 leaves half of the closing 30%, again 0.4, and age 7 is still full. A zero fade-in starts
    // at full opacity, a zero life or an age that is not a number gives 0, and a start above 1 is
    // cut to 1.
    const Case cases[] = {
        {0.8f, 0.5f, 0.0f, 10, 0.0f},
        {0.8f, 0.5f, 0.25f, 10, 0.4f},
        {0.8f, 0.5f, 5, 10, 0.8f},
        {0.8f, 0.5f, 7, 10, 0.8f},
        {0.8f, 0.5f, 8.5f, 10, 0.4f},
        {0.8f, 0.5f, 10, 10, 0.0f},
        {1, 0, 0, 10, 1},
        {1, 0.5f, 1, 0, 0},
        {1, 0.5f, NAN, 10, 0},
        {2, 0, 1, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " of " << c.life);
        EXPECT_NEAR(SceneRenderer::ParticleAlpha(c.start, c.fadeIn, c.age, c.life), c.expected, 1e-5f);
    }
}

TEST_F(SceneRendererTest, TheFocusedFieldShowsACaretWhereItStands) {
    Open(1080, 1920);
    Background();
    GameObject* fieldObj = Place("field", nullptr, {100, 800, 800, 120});
    InputField* field = fieldObj->Add<InputField>();
    GameObject* textObj = Place("text", fieldObj, {0, 0, 800, 120});
    Text* text = textObj->Add<Text>();
    text->hAlign = HAlign::Left;
    text->richText = false;
    field->textComponent = text;
    field->SetText("Name");
    const Vec2 size = ctx->text().Measure(*text, 800);
    // The text is left aligned and starts at x 100, so the strip begins one unit after its
    // measured end, where the caret should appear and no glyph should reach.
    const Rect afterText{100 + size.x + 1, 820, 12, 80};
    Pixels px = Draw();
    EXPECT_EQ(CountOther(px, afterText, kBg), 0);
    field->ActivateInputField();
    // If the caret were not showing at this moment, the counts below would say nothing about its
    // position.
    ASSERT_TRUE(field->caretVisible());
    px = Draw();
    EXPECT_GT(CountOther(px, afterText, kBg), 40);
    // Moved to the start, the caret stands before the first letter and no longer after the text.
    const Rect atStart{94, 820, 10, 80};
    // This strip reaches from 94 to 104 and can already contain part of the first letter, so that
    // count is taken now and the caret has to add to it.
    const int letterOnly = CountOther(px, atStart, kBg);
    field->MoveCaretToStart();
    px = Draw();
    // The caret's former place must also be cleared, although only part of the output may have
    // been redrawn.
    EXPECT_EQ(CountOther(px, afterText, kBg), 0);
    EXPECT_GT(CountOther(px, atStart, kBg), letterOnly + 40);
    field->DeactivateInputField();
}

// An empty centred field shows its hint; the caret stands where the hint starts, not through its middle.
TEST_F(SceneRendererTest, AnEmptyFieldsCaretStandsBeforeItsHint) {
    Open(1080, 1920);
    Background();
    GameObject* fieldObj = Place("field", nullptr, {100, 800, 800, 120});
    InputField* field = fieldObj->Add<InputField>();
    Text* text = Place("text", fieldObj, {0, 0, 800, 120})->Add<Text>();
    text->richText = false;
    Text* hint = Place("placeholder", fieldObj, {0, 0, 800, 120})->Add<Text>();
    hint->text = "Your name";
    field->textComponent = text;
    field->placeholder = hint;
    field->SetText("");
    // The hint is centred in the 800 units that begin at 100, so half of the space left over lies
    // before it. A hint 300 wide would start at 100 + 250 = 350.
    const float start = 100 + (800 - ctx->text().Measure(*hint, 800).x) / 2;
    const Rect beforeHint{start - 14, 820, 12, 80};
    const Rect middle{496, 820, 8, 80};
    Pixels px = Draw();
    // The hint's own letters may cross the middle of the field, so their count is taken before the
    // caret shows and has to stay the same afterwards.
    const int middleAlone = CountOther(px, middle, kBg);
    EXPECT_EQ(CountOther(px, beforeHint, kBg), 0);
    field->ActivateInputField();
    ASSERT_TRUE(field->caretVisible());
    px = Draw();
    EXPECT_GT(CountOther(px, beforeHint, kBg), 40);
    EXPECT_EQ(CountOther(px, middle, kBg), middleAlone);
    field->DeactivateInputField();
}

TEST_F(SceneRendererTest, OutlinedTextShowsTheOutlineColour) {
    Open(1080, 1920);
    Background(0x000000);
    GameObject* label = Place("label", nullptr, {40, 800, 1000, 200});
    Text* text = label->Add<Text>();
    text->text = "Outlined";
    text->fontSize = 96;
    text->color = ColorOf(0xFFFFFF);
    text->outlineColor = ColorOf(0xFF0000);
    const Rect area{40, 800, 1000, 200};
    Pixels plain = Draw();
    // The first drawing has an outline colour but no width set: it must show no red, so the red
    // counted later comes from the width alone.
    EXPECT_GT(CountNear(plain, area, 0xFFFFFF), 500);
    EXPECT_EQ(CountNear(plain, area, 0xFF0000), 0);
    text->outlineWidth = 6;
    Pixels outlined = Draw();
    EXPECT_GT(CountNear(outlined, area, 0xFF0000), 500);
    // The fill is drawn over the outline: the white stays.
    EXPECT_GT(CountNear(outlined, area, 0xFFFFFF), CountNear(plain, area, 0xFFFFFF) / 2);
}

TEST_F(SceneRendererTest, TextWithInvalidUtf8StillDraws) {
    Open(270, 480);
    Background();
    GameObject* label = Place("label", nullptr, {40, 800, 1000, 200});
    Text* text = label->Add<Text>();
    // The length is given because the bytes contain a zero, at which a string built from the bare
    // literal would end. The literal is split after \xFE because the B of Box would otherwise be
    // read as part of that hex escape. FF and FE never occur in UTF-8, C3 lacks its second byte,
    // and ED A0 80 encodes a surrogate.
    text->text = std::string(
        "\xFF\xFE"
        "Box\xC3\0\x80<color=#zz>\xED\xA0\x80</color>",
        22);
    text->fontSize = 72;
    Pixels px = Draw();
    EXPECT_GT(CountOther(px, {40, 800, 1000, 200}, kBg), 50);
}

TEST_F(SceneRendererTest, AStaticScreenIsRasterisedOnceAndSpritesMatchTheirDrawnSize) {
    Open(540, 960);
    Background();
    Picture("sprite", nullptr, {100, 100, 300, 120}, "red");
    Text* text = Place("label", nullptr, {100, 400, 800, 200})->Add<Text>();
    text->text = "Static <color=red>screen</color>";
    Draw();
    // The counters are read after one frame and have to stand still through the following ones.
    // The flat background needs no rasterising, which leaves one sprite. The label counts as two
    // rendered pieces, one for each colour.
    const int rasters = ctx->sprites().rasterisations();
    const int lines = ctx->text().linesRendered();
    EXPECT_EQ(rasters, 1);
    EXPECT_EQ(lines, 2);
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(ctx->sprites().rasterisations(), rasters);
    EXPECT_EQ(ctx->text().linesRendered(), lines);
    // The sprite was rasterised at the 150x60 pixels it covers at half scale: asking for that is a hit.
    ctx->sprites().Get("red", 150, 60);
    EXPECT_EQ(ctx->sprites().rasterisations(), rasters);
    int w = 0, h = 0;
    // Asks the texture itself for its size, since a cache hit alone would not show that the pixels
    // match the size requested.
    SDL_QueryTexture(ctx->sprites().Get("red", 150, 60), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 60);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Redrawing only what changed: a frame that changes nothing draws nothing, a change redraws only its
// part of the output, and what is drawn equals a whole redraw of the same frame.
TEST_F(SceneRendererTest, AnUnchangedFrameDrawsNothingAndAChangeRedrawsOnlyItsPart) {
    Open(270, 480);
    Background();
    GameObject* moving = Picture("moving", nullptr, {100, 100, 200, 200}, "red");
    Picture("still", nullptr, {600, 1400, 300, 300}, "green");
    LayoutTree(*scene.root());
    ASSERT_TRUE(renderer->Render(*scene.root()));
    EXPECT_TRUE(renderer->stats().full);

    // Render returns whether it drew anything, so false here means that the previous output can
    // stay on show as it is.
    EXPECT_FALSE(renderer->Render(*scene.root()));  // nothing changed
    EXPECT_EQ(renderer->stats().draws, 0);

    moving->rect().Place({0, 0}, {0, 0}, {160, 100}, {200, 200});
    LayoutTree(*scene.root());
    ASSERT_TRUE(renderer->Render(*scene.root()));
    EXPECT_FALSE(renderer->stats().full);
    EXPECT_GT(renderer->stats().pixels, 0);
    // The move is 60 units, so old and new place together span 260x200 units, or 65x50 = 3250
    // pixels at quarter scale. The limit is 12960, which leaves room for margins but not for a
    // whole redraw.
    EXPECT_LT(renderer->stats().pixels, 270 * 480 / 10);  // the picture's old and new place, no more
    const Pixels tracked = ReadBack(*ctx);
    // At 130 only the old place is hit and at 340 only the new one, so the first check catches a
    // trail left behind and the second a move that was not drawn.
    EXPECT_TRUE(Near(tracked.AtCanvas(*ctx, {130, 200}), kBg)) << "the old place is cleared";
    EXPECT_TRUE(Near(tracked.AtCanvas(*ctx, {340, 200}), kRed));

    renderer->Invalidate();
    ASSERT_TRUE(renderer->Render(*scene.root()));
    EXPECT_TRUE(renderer->stats().full);
    // The output is read directly and not through Draw, which would render once more. A full
    // redraw must give exactly the pixels that the partial one left, without tolerance.
    EXPECT_EQ(ReadBack(*ctx).argb, tracked.argb);
}

// Pictures stretched between pixels, turned, faded, masked, tinted text: every frame of a little
// animation redrawn in part matches the same frame drawn whole, at a size where nothing lands on whole
// pixels.
TEST_F(SceneRendererTest, FramesRedrawnInPartMatchWholeRedraws) {
    Open(333, 597);
    Background();
    GameObject* masked = Place("masked", nullptr, {80, 80, 500, 500});
    masked->Add<RectMask>();
    GameObject* slider = Picture("slider", masked, {-100, 100, 640, 130}, "wide_red");
    GameObject* turned = Picture("turned", nullptr, {500, 700, 300, 300}, "corner");
    std::string stripes =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="16" viewBox="0 0 64 16">)";
    for (int i = 0; i < 64; i += 6)
        stripes +=
            "<rect x=\"" + std::to_string(i) + "\" y=\"0\" width=\"3\" height=\"16\" fill=\"#30C050\"/>";
    // The file has to be in the content folder before the first frame asks for the sprite by name.
    content.AddSprite("stripes", stripes + "</svg>");
    GameObject* faded = Picture("faded", nullptr, {200, 1100, 700, 250}, "stripes");
    GameObject* dot = Picture("dot", nullptr, {210, 1150, 40, 40}, "red");  // crossing the still picture
    GameObject* label = Place("label", nullptr, {90, 1450, 900, 200});
    Text* text = label->Add<Text>();
    text->text = "Score 0";
    text->fontSize = 77;
    text->color = {1, 0.8f, 0.2f, 1};
    text->outlineWidth = 3;

    // A second renderer on the same context, with tracking off, redraws everything each time and
    // serves as the reference. It draws over the same output, so the tracked renderer's next frame
    // starts from the reference pixels and an error in one frame is not carried into the next.
    SceneRenderer whole(*ctx);
    whole.SetDamageTracking(false);
    for (int f = 0; f < 24; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Steps of 13.3 and 27.1 units keep the edges at changing fractions of a pixel, where a
        // redrawn part that is cut slightly wrong would show.
        slider->rect().Place({0, 0}, {0, 0}, {-100 + 13.3f * static_cast<float>(f), 100}, {640, 130});
        turned->rect().localEuler.z = 7.5f * static_cast<float>(f);
        if (f == 12) faded->Get<Image>()->color.a = 0.5f;
        dot->rect().Place({0, 0}, {0, 0}, {210 + 27.1f * static_cast<float>(f), 1150}, {40, 40});
        if (f % 5 == 0) text->text = "Score " + std::to_string(f * 37);
        // The label is hidden in frames 6, 13 and 20 and returns in the next, so it has to be
        // cleared and drawn again. In frame 20 its text changes too, while it is hidden.
        label->SetActive(f % 7 != 6);
        LayoutTree(*scene.root());
        renderer->Render(*scene.root());
        // Must be read before the reference draws, as both renderers share one output.
        const Pixels tracked = ReadBack(*ctx);
        whole.Render(*scene.root());
        const Pixels all = ReadBack(*ctx);
        ASSERT_EQ(tracked.argb.size(), all.argb.size());
        int differ = 0;
        for (size_t i = 0; i < all.argb.size(); ++i) differ += tracked.argb[i] != all.argb[i];
        EXPECT_EQ(differ, 0);
    }
}

// Tinted pictures and texts whose tint holds are drawn from baked pixels from their second frame: the
// same picture, pixel for pixel, as the modulated copies of the first frame, with pictures placed
// between pixels.
TEST_F(SceneRendererTest, HeldTintsAreBakedAndLookTheSame) {
    Open(540, 960);
    Background();
    Picture("tinted", nullptr, {101, 103, 400, 300}, "corner", 0xC08040);
    Picture("faded", nullptr, {521, 99, 400, 300}, "red")->Get<Image>()->color.a = 0.6f;
    GameObject* label = Place("label", nullptr, {90, 1200, 900, 200});
    Text* text = label->Add<Text>();
    text->text = "Tinted words";
    text->fontSize = 71;
    text->color = {0.9f, 0.7f, 0.2f, 0.8f};
    text->outlineWidth = 3;
    const Pixels modulated = Draw();
    EXPECT_EQ(renderer->tints().baked(), 0);
    // Nothing in the scene has changed, yet this frame is used to replace the modulated drawing by
    // the baked one. The count goes from 0 to 4 between the two frames.
    const Pixels baked = Draw();
    EXPECT_EQ(renderer->tints().baked(), 4);  // two pictures, the words and their outline
    ASSERT_EQ(modulated.argb.size(), baked.argb.size());
    int differ = 0;
    for (size_t i = 0; i < baked.argb.size(); ++i) differ += modulated.argb[i] != baked.argb[i];
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(renderer->Render(*scene.root()));  // and then nothing more to draw
}

// A large translucent shade (the dim behind a menu) is blended by our own code, in bands: the same
// pixels as SDL's own blended fill of the same rectangle.
TEST_F(SceneRendererTest, ALargeShadeBlendsAsSdlFillsIt) {
    // Under it every level of every channel: grey ramps across, a red one down.
    content.AddSprite(
        "ramps",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">)svg"
        R"svg(<defs><linearGradient id="x"><stop offset="0" stop-color="#000"/>)svg"
        R"svg(<stop offset="1" stop-color="#fff"/></linearGradient>)svg"
        R"svg(<linearGradient id="y" x2="0" y2="1"><stop offset="0" stop-color="#f00" stop-opacity="0"/>)svg"
        R"svg(<stop offset="1" stop-color="#f0f" stop-opacity="1"/></linearGradient></defs>)svg"
        R"svg(<rect width="256" height="256" fill="url(#x)"/><rect width="256" height="256" )svg"
        R"svg(fill="url(#y)"/></svg>)svg");
    struct Shade {
        const char* name;
        uint32_t rgb;
        float alpha;
        Rect at;  // canvas units: odd output widths and edges between pixels
    };
    const Shade shades[] = {
        {"a window's dim", 0x4080C0, 0.55f, {101, 203, 777, 1301}},
        {"a flash at its strongest", 0xFFFFFF, 0.7f, {0, 0, 1080, 1920}},
        {"a flash nearly gone", 0xFFFFFF, 0.04f, {3, 1, 1075, 1917}},
        {"a dark shade, almost opaque", 0x050310, 0.98f, {50.5f, 60.5f, 901, 1203}},
    };
    for (const Shade& sh : shades) {
        SCOPED_TRACE(sh.name);
        Open(540, 960);
        scene.Clear();
        Picture("under", nullptr, {0, 0, 1080, 1920}, "ramps");
        GameObject* shade = Place("shade", nullptr, sh.at);
        Image* img = shade->Add<Image>();
        img->color = ColorOf(sh.rgb).WithAlpha(sh.alpha);
        shade->SetActive(false);
        Draw();
        // What SDL draws over the same picture.
        SDL_Renderer* r = ctx->renderer();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, (sh.rgb >> 16) & 0xFF, (sh.rgb >> 8) & 0xFF, sh.rgb & 0xFF,
                               static_cast<Uint8>(std::lround(sh.alpha * 255)));
        const Vec2 a = ctx->Viewport().ToOutput({sh.at.x, sh.at.y}),
                   b = ctx->Viewport().ToOutput({sh.at.x + sh.at.w, sh.at.y + sh.at.h});
        const SDL_FRect rect{a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_RenderFillRectF(r, &rect);
        const Pixels sdl = ReadBack(*ctx);

        renderer->Invalidate();
        shade->SetActive(true);
        const Pixels ours = Draw();
        ASSERT_EQ(ours.argb.size(), sdl.argb.size());
        int differ = 0;
        for (size_t i = 0; i < ours.argb.size(); ++i)
            differ += (ours.argb[i] | 0xFF000000u) != (sdl.argb[i] | 0xFF000000u);
        EXPECT_EQ(differ, 0);
    }
    // And it shows as a shade over what lies under it.
    Open(540, 960);
    scene.Clear();
    Picture("under", nullptr, {0, 0, 1080, 1920}, "corner");
    Place("shade", nullptr, {101, 203, 777, 1301})->Add<Image>()->color = ColorOf(0x4080C0).WithAlpha(0.55f);
    EXPECT_TRUE(Near(Draw().AtCanvas(*ctx, {800, 1400}), Mix(kGreen, 0x4080C0, 0.55f), 3));
}

TEST_F(SceneRendererTest, ShownRedrawsAreOutlinedAndTheOutlinesGoWithTheNextChange) {
    Open(270, 480);
    Background();
    GameObject* moving = Picture("moving", nullptr, {400, 800, 200, 200}, "red");
    renderer->SetShowRedraw(true);
    LayoutTree(*scene.root());
    renderer->Render(*scene.root());
    moving->rect().Place({0, 0}, {0, 0}, {440, 800}, {200, 200});
    LayoutTree(*scene.root());
    renderer->Render(*scene.root());
    const Pixels outlined = ReadBack(*ctx);
    int magenta = 0;
    // The tolerance is small so that only the outline colour itself counts and not a blend of it
    // with the scene.
    for (uint32_t p : outlined.argb) magenta += Near(p, SceneRenderer::kRedrawOutlineRgb, 2);
    EXPECT_GT(magenta, 40);
    // Outlines are not part of the scene, so they must not count as a change; otherwise every
    // frame would redraw because of its own outlines.
    EXPECT_FALSE(renderer->Render(*scene.root()));  // unchanged: the outlines stay

    // Switched off before the next change, so that frame adds no new outlines and has to remove
    // the ones still on the output.
    renderer->SetShowRedraw(false);
    moving->rect().Place({0, 0}, {0, 0}, {100, 100}, {200, 200});
    LayoutTree(*scene.root());
    renderer->Render(*scene.root());
    magenta = 0;
    for (uint32_t p : ReadBack(*ctx).argb) magenta += Near(p, SceneRenderer::kRedrawOutlineRgb, 2);
    EXPECT_EQ(magenta, 0);
}

// A round glow with a red wedge, as the menu's rays: clear outside its disc.
std::string GlowSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)"
           R"(<circle cx="200" cy="200" r="150" fill="#FFD23A" fill-opacity="0.8"/>)"
           R"(<polygon points="200,200 345,170 345,230" fill="#E03C28"/></svg>)";
}

// A glow with nothing hard in it: a radial gradient, as the burst's glow.
std::string SoftGlowSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)"
           R"(<defs><radialGradient id="g" cx="200" cy="200" r="190" gradientUnits="userSpaceOnUse">)"
           R"(<stop offset="0" stop-color="#FFF6C8" stop-opacity="0.9"/>)"
           R"(<stop offset="0.5" stop-color="#FEC400" stop-opacity="0.4"/>)"
           R"(<stop offset="1" stop-color="#FEC400" stop-opacity="0"/></radialGradient></defs>)"
           R"svg(<circle cx="200" cy="200" r="190" fill="url(#g)"/></svg>)svg";
}

int CountDifferent(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) n += a.argb[i] != b.argb[i];
    return n + static_cast<int>(a.argb.size() > b.argb.size() ? a.argb.size() - b.argb.size()
                                                              : b.argb.size() - a.argb.size());
}

// A large turned glow is turned again only once its rim would move by a few pixels, and what it
// redraws is its disc, not its turned square.
TEST_F(SceneRendererTest, ALargeTurnedGlowRedrawsItsDiscOnlyOnceItsTurnShows) {
    Open(540, 960);
    content.AddSprite("glow", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "glow");
    glow->rect().pivot = {0.5f, 0.5f};
    glow->rect().localEuler.z = 10;
    Draw();
    glow->rect().localEuler.z = 10.3f;  // its rim (171 output pixels out) moves by less than a pixel
    LayoutTree(*scene.root());
    EXPECT_FALSE(renderer->Render(*scene.root()));
    glow->rect().localEuler.z = 11.5f;  // four and a half pixels at the rim: still held
    LayoutTree(*scene.root());
    EXPECT_FALSE(renderer->Render(*scene.root()));
    glow->rect().localEuler.z = 30;
    LayoutTree(*scene.root());
    ASSERT_TRUE(renderer->Render(*scene.root()));
    // The glow's disc (r = 169 output pixels with the filter's reach) and no more: its turned square
    // would reach 318 pixels out from its centre at this angle.
    EXPECT_LE(renderer->stats().pixels, 2 * 175 * 2 * 175);
    const Pixels held = ReadBack(*ctx);
    renderer->Invalidate();
    EXPECT_EQ(CountDifferent(Draw(), held), 0);  // drawn at 30 degrees, as a whole frame draws it
}

// A large turned glow is sampled once an angle: a picture moving over it redraws it from its kept
// samples, each frame the same as the frame drawn whole, until it turns on (sampled anew) or its tint
// changes; the last frame is what a fresh renderer draws.
TEST_F(SceneRendererTest, ALargeGlowIsSampledOnceAnAngleAndRedrawnFromItsSamples) {
    Open(540, 960);
    content.AddSprite("glow", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "glow");
    glow->rect().pivot = {0.5f, 0.5f};
    glow->rect().localEuler.z = 10;
    GameObject* square = Picture("square", nullptr, {300, 700, 120, 120}, "green");
    Draw();
    EXPECT_EQ(renderer->stats().glowsSampled, 1);
    auto step = [&](float dx, float angle) {
        square->rect().anchoredPosition.x += dx;
        glow->rect().localEuler.z = angle;
        const Pixels partial = Draw();
        const SceneRenderer::Stats stats = renderer->stats();
        renderer->Invalidate();
        EXPECT_EQ(CountDifferent(Draw(), partial), 0) << "at " << angle;
        return stats;
    };
    for (int i = 0; i < 3; ++i) {
        const auto stats = step(40, 10.2f);  // held: only the square's way is redrawn
        EXPECT_EQ(stats.glowsSampled, 0);
        EXPECT_LT(stats.pixels, 540 * 960 / 4);
    }
    EXPECT_EQ(step(40, 40).glowsSampled, 1);
    glow->Get<Image>()->color = ColorOf(0xFFC080);
    EXPECT_EQ(step(-40, 40).glowsSampled, 1);
    // And what it shows is what a renderer that kept nothing draws.
    const Pixels kept = ReadBack(*ctx);
    renderer = std::make_unique<SceneRenderer>(*ctx);
    EXPECT_EQ(CountDifferent(Draw(), kept), 0);
}

// A large glow moving and growing is sampled anew over its own samples: the renderer holds one set of
// them, as a renderer that kept nothing would for that frame, not one beside the last frame's.
TEST_F(SceneRendererTest, AMovingGlowKeepsOneSetOfSamples) {
    Open(540, 960);
    content.AddSprite("glow", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {120, 460, 760, 760}, "glow");
    glow->rect().pivot = {0.5f, 0.5f};
    glow->rect().localEuler.z = 10;
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        glow->rect().anchoredPosition.y += 6;
        glow->rect().sizeDelta = glow->rect().sizeDelta + Vec2{30, 30};
        Draw();
        EXPECT_EQ(renderer->stats().glowsSampled, 1);
        SceneRenderer fresh(*ctx);
        fresh.Render(*scene.root());
        ASSERT_GT(fresh.glowSampleBytes(), 0u);
        EXPECT_EQ(renderer->glowSampleBytes(), fresh.glowSampleBytes());
        renderer->Invalidate();
    }
}

// Under a window's shade everything stops (the glow turning, a sparkle rising) and is kept as one
// picture, so a panel sliding over it redraws only the panel; beside the shade things go on. Each frame
// matches the same frame drawn whole, and once the shade goes the glow turns again.
TEST_F(SceneRendererTest, WhatLiesUnderAShadeFreezesAndIsKeptAsOnePicture) {
    Open(540, 960);
    content.AddSprite("glow", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "glow");
    glow->rect().pivot = {0.5f, 0.5f};
    GameObject* sparkle = Picture("sparkle", nullptr, {100, 1500, 40, 40}, "green");
    GameObject* beside = Picture("beside", nullptr, {20, 20, 60, 60}, "red");  // above the shade
    GameObject* shade = Picture("shade", nullptr, {0, 220, 1080, 1700}, "", 0x050318);
    shade->Get<Image>()->color.a = 0.55f;
    GameObject* panel = Picture("panel", nullptr, {1080, 300, 500, 1400}, "wide_red");

    SceneRenderer whole(*ctx);
    whole.SetDamageTracking(false);
    Pixels firstUnder;
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const bool open = f >= 5 && f < 25;
        shade->SetActive(open);
        panel->SetActive(open);
        glow->rect().localEuler.z = 9.0f * static_cast<float>(f);
        sparkle->rect().Place({0, 0}, {0, 0}, {100, 1500 - 20.0f * static_cast<float>(f)}, {40, 40});
        beside->rect().Place({0, 0}, {0, 0}, {20 + 30.0f * static_cast<float>(f), 20}, {60, 60});
        if (open)
            panel->rect().Place({0, 0}, {0, 0}, {1080 - 30.0f * static_cast<float>(f - 5), 300}, {500, 1400});
        LayoutTree(*scene.root());
        renderer->Render(*scene.root());
        const Pixels tracked = ReadBack(*ctx);
        if (f > 5 && f < 25) {
            EXPECT_LE(renderer->stats().draws, 4);  // the panel, the kept picture, and beside
        }
        whole.Render(*scene.root());
        const Pixels all = ReadBack(*ctx);
        EXPECT_EQ(CountDifferent(tracked, all), 0);
        // Left of where the panel reaches, under the shade: the same pixels all the time it is open.
        const Pixels& px = tracked;
        Pixels under;
        for (int y = 130; y < 960; ++y)
            for (int x = 0; x < 200; ++x) under.argb.push_back(px.At(x, y));
        if (f == 5) firstUnder = under;
        if (f > 5 && f < 25) {
            EXPECT_EQ(CountDifferent(under, firstUnder), 0);
        }
        if (f == 25) {
            EXPECT_GT(CountDifferent(under, firstUnder), 0);  // the glow turns again
        }
        if (f > 5) {
            EXPECT_FALSE(Near(px.AtCanvas(*ctx, {50 + 30.0f * static_cast<float>(f), 50}), kBg));
        }
    }
}

// What a shade covers is kept as a picture only when it shows through and the shade holds: under an
// opaque shade the shade's colour is filled again instead, and a shade fading (new every frame) keeps
// nothing until it holds. A panel slides over it all the while; each frame matches the frame drawn whole.
TEST_F(SceneRendererTest, APictureIsKeptUnderAShadeOnlyWhereItShowsAndHolds) {
    struct Case {
        const char* name;
        float alpha;       // the shade's opacity once it holds
        int fadeFrames;    // frames it fades in over, from half opaque
        bool keptAtFirst;  // a picture kept the frame the shade first shows
        bool keptLater;    // once it has held a frame
    };
    const Case cases[] = {
        {"translucent, at once", 0.55f, 0, true, true},
        {"opaque, at once", 1.0f, 0, false, false},
        {"translucent, fading in", 0.8f, 6, true, true},
        {"opaque, fading in", 1.0f, 6, true, false},
    };
    content.AddSprite("glow", GlowSvg());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(540, 960);
        scene.Clear();
        Background();
        GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "glow");
        glow->rect().pivot = {0.5f, 0.5f};
        GameObject* shade = Picture("shade", nullptr, {0, 0, 1080, 1920}, "", 0x050318);
        GameObject* panel = Picture("panel", nullptr, {1080, 300, 500, 1400}, "wide_red");
        SceneRenderer whole(*ctx);
        whole.SetDamageTracking(false);
        const int opens = 3;
        for (int f = 0; f < opens + c.fadeFrames + 6; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const bool open = f >= opens;
            const int fading = f - opens;  // frames since it came
            shade->SetActive(open);
            panel->SetActive(open);
            shade->Get<Image>()->color.a =
                fading >= 0 && fading < c.fadeFrames
                    ? 0.5f + (c.alpha - 0.5f) * static_cast<float>(fading) / c.fadeFrames
                    : c.alpha;
            glow->rect().localEuler.z = 9.0f * static_cast<float>(f);
            if (open)
                panel->rect().Place({0, 0}, {0, 0}, {1080 - 40.0f * static_cast<float>(fading), 300},
                                    {500, 1400});
            LayoutTree(*scene.root());
            renderer->Render(*scene.root());
            const Pixels tracked = ReadBack(*ctx);
            if (open && fading == 0) {
                EXPECT_EQ(renderer->underBytes() > 0, c.keptAtFirst);
            } else if (open && fading > 0 && fading < c.fadeFrames) {
                EXPECT_EQ(renderer->underBytes(), 0u);  // it changes every frame: nothing kept
            } else if (open && fading > c.fadeFrames) {
                EXPECT_EQ(renderer->underBytes() > 0, c.keptLater);
            }
            whole.Render(*scene.root());
            EXPECT_EQ(CountDifferent(tracked, ReadBack(*ctx)), 0);
        }
    }
}

// A frame that makes a new screen's pictures lets go of the picture kept under a shade as they come
// (it is not held beside them); when the shade stays, what it covers is drawn again and kept, true.
TEST_F(SceneRendererTest, ANewScreensPicturesPushOutThePictureKeptUnderAShadeThatIsKeptAgain) {
    Open(1080, 1920);
    Background();
    Picture("under", nullptr, {0, 0, 1080, 1920}, "corner");
    GameObject* shade = Picture("shade", nullptr, {0, 0, 1080, 1920}, "", 0x050318);
    shade->Get<Image>()->color.a = 0.55f;
    GameObject* screen = Picture("screen", nullptr, {40, 60, 1000, 1800}, "wide_red");
    screen->SetActive(false);
    SceneRenderer whole(*ctx);
    whole.SetDamageTracking(false);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        screen->SetActive(f >= 3);
        if (f >= 3) screen->rect().Place({0, 0}, {0, 0}, {40.0f + static_cast<float>(f), 60}, {1000, 1800});
        LayoutTree(*scene.root());
        renderer->Render(*scene.root());
        const Pixels tracked = ReadBack(*ctx);
        EXPECT_EQ(renderer->stats().underGone, f == 3 ? 1 : 0);  // 7 MB made at once: a new screen
        EXPECT_GT(renderer->underBytes(), 0u);
        whole.Render(*scene.root());
        EXPECT_EQ(CountDifferent(tracked, ReadBack(*ctx)), 0);
    }
}

// A large picture whose pixels are kept for our own turned blend, standing upright for a while (the
// rays before they turn, a held picture), is blended from those pixels: no texture of it is made
// beside them, and it looks as SDL's copy of its texture.
TEST_F(SceneRendererTest, ALargeUprightPictureWithKeptPixelsMakesNoTextureOfThem) {
    Open(540, 960);
    content.AddSprite("glow", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "glow");
    glow->rect().localEuler.z = 30;
    Draw();  // turned: its pixels are kept
    ASSERT_TRUE(ctx->sprites().Has({"glow", 450, 450, false, true}));
    glow->rect().localEuler.z = 0;
    Pixels ours;
    for (int f = 0; f < 3; ++f) ours = Draw();
    EXPECT_FALSE(ctx->sprites().Has({"glow", 450, 450, false, false}));
    // SDL's own copy of its texture, over the same background.
    glow->SetActive(false);
    renderer->Invalidate();
    Draw();
    SDL_Texture* tex = ctx->sprites().Get("glow", 450, 450);
    ASSERT_NE(tex, nullptr);
    const SDL_Rect at{45, 230, 450, 450};
    SDL_RenderCopy(ctx->renderer(), tex, nullptr, &at);
    const Pixels sdl = ReadBack(*ctx);
    int far = 0;
    for (size_t i = 0; i < sdl.argb.size() && i < ours.argb.size(); ++i)
        far += !Near(ours.argb[i], sdl.argb[i], 4);
    EXPECT_EQ(far, 0);
    EXPECT_FALSE(Near(ours.AtCanvas(*ctx, {540, 910}), kBg, 20));  // it shows
}

// A large picture fading in (a new alpha every frame) is blended by our own code: the same pixels as
// SDL's modulated copy of its texture. Its texture's pixels are read back once; when the sprite cache
// keeps its pixels at that size already (a turned picture, a held one), none are: it is blended from
// those, with no copy of them.
TEST_F(SceneRendererTest, ALargeFadingPictureLooksAsSdlCopiesIt) {
    content.AddSprite("soft", GlowSvg());
    for (const bool pixelsKept : {false, true}) {
        SCOPED_TRACE(pixelsKept ? "its pixels kept" : "its texture alone");
        Open(540, 960);
        scene.Clear();
        Picture("under", nullptr, {0, 0, 1080, 1920}, "corner");
        GameObject* sheet = Picture("sheet", nullptr, {100, 300, 800, 800}, "soft");
        if (pixelsKept) {
            ASSERT_NE(ctx->sprites().Pixels("soft", 400, 400), nullptr);
        }
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const float alpha = 0.3f + 0.2f * static_cast<float>(f);
            sheet->Get<Image>()->color.a = alpha;
            sheet->SetActive(true);
            renderer->Invalidate();
            const Pixels ours = Draw();
            EXPECT_EQ(renderer->stats().readBack, !pixelsKept && f == 0 ? 1 : 0);
            // SDL's own copy over the same picture under it.
            sheet->SetActive(false);
            renderer->Invalidate();
            Draw();
            SDL_Texture* tex = ctx->sprites().Get("soft", 400, 400);
            ASSERT_NE(tex, nullptr);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(alpha * 255)));
            const SDL_Rect at{50, 150, 400, 400};
            SDL_RenderCopy(ctx->renderer(), tex, nullptr, &at);
            const Pixels sdl = ReadBack(*ctx);
            EXPECT_EQ(CountDifferent(ours, sdl), 0);
            EXPECT_FALSE(Near(ours.AtCanvas(*ctx, {500, 700}), kGreen, 20));  // it shows
        }
    }
}

// A soft picture fading (as the burst's glow) is blended from cells on a coarser grid made once from its
// texture's pixels (which are not kept: at most a quarter of their bytes is): within 4/255 of SDL's
// modulated copy at any pixel, and a frame redrawing part of the screen gives that frame drawn whole.
TEST_F(SceneRendererTest, ASoftFadingPictureIsBlendedFromACoarserGrid) {
    content.AddSprite("glowsoft", SoftGlowSvg());
    Open(540, 960);
    scene.Clear();
    Picture("under", nullptr, {0, 0, 1080, 1920}, "corner");
    GameObject* sheet = Picture("sheet", nullptr, {100, 300, 800, 800}, "glowsoft");
    GameObject* square = Picture("square", nullptr, {300, 600, 60, 60}, "green");
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const float alpha = 0.3f + 0.2f * static_cast<float>(f);
        sheet->Get<Image>()->color.a = alpha;
        square->SetActive(false);
        renderer->Invalidate();
        const Pixels ours = Draw();
        EXPECT_GT(renderer->fadingBytes(), 0u);
        EXPECT_LE(renderer->fadingBytes(), std::size_t{400} * 400 * 4 / 4);
        EXPECT_FALSE(Near(ours.AtCanvas(*ctx, {500, 700}), kGreen, 20));  // it shows
        // SDL's own copy over the same picture under it.
        sheet->SetActive(false);
        renderer->Invalidate();
        Draw();
        sheet->SetActive(true);
        SDL_Texture* tex = ctx->sprites().Get("glowsoft", 400, 400);
        ASSERT_NE(tex, nullptr);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(alpha * 255)));
        const SDL_Rect at{50, 150, 400, 400};
        SDL_RenderCopy(ctx->renderer(), tex, nullptr, &at);
        const Pixels sdl = ReadBack(*ctx);
        int worst = 0;
        for (size_t i = 0; i < ours.argb.size(); ++i)
            for (int k = 0; k < 24; k += 8)
                worst = std::max(worst, std::abs(static_cast<int>((ours.argb[i] >> k) & 0xFFu) -
                                                 static_cast<int>((sdl.argb[i] >> k) & 0xFFu)));
        EXPECT_LE(worst, 4);
        // Still fading, with the square moving over it: what the frame redraws is the frame drawn whole.
        sheet->Get<Image>()->color.a = alpha + 0.05f;
        square->SetActive(true);
        square->rect().anchoredPosition.x += 50;
        const Pixels partial = Draw();
        renderer->RedrawWhole();
        EXPECT_EQ(CountDifferent(ReadBack(*ctx), partial), 0);
    }
}

// A ring of light spreading: while it grows from frame to frame our own blend draws it once a worker has
// made its pixels (SDL would stretch its nearest texture with its slow modulated blit), and each frame
// stays within a small bound
// of the ring made at that very size.
TEST_F(SceneRendererTest, AGrowingRingIsBlendedByOurOwnCodeAndLooksAsItsOwnSize) {
    Open(540, 960);
    const std::string ring =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256"><defs>)svg"
        R"svg(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="128" cy="128" r="124">)svg"
        R"svg(<stop offset="0.58" stop-color="#FFE680" stop-opacity="0"/>)svg"
        R"svg(<stop offset="0.84" stop-color="#FFFFFF" stop-opacity="0.95"/>)svg"
        R"svg(<stop offset="1" stop-color="#FEC400" stop-opacity="0"/></radialGradient></defs>)svg"
        R"svg(<circle cx="128" cy="128" r="124" fill="url(#g)"/></svg>)svg";
    content.AddSprite("ring", ring);
    Background(0x203050);
    GameObject* go = Picture("ring", nullptr, {540, 960, 800, 800}, "ring");
    go->rect().pivot = {0.5f, 0.5f};  // placed by its centre
    go->Get<Image>()->color.a = 0.8f;
    Draw();
    EXPECT_EQ(renderer->stats().resizedBlends, 0);  // at one size it is SDL's copy pixel for pixel
    for (int f = 1; f <= 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // A frame at the last size, one on the way (its first change of size: SDL still stretches it
        // while a worker makes its pixels), then one at the next: 420, 440, 460 output pixels.
        const float last = 1 + 0.05f * static_cast<float>(f - 1), s = last + 0.05f;
        go->rect().localScale = {last, last, 1};
        Draw();
        go->rect().localScale = {last + 0.02f, last + 0.02f, 1};
        Draw();
        EXPECT_EQ(renderer->stats().resizedBlends, 0);
        ctx->sprites().FinishPrefetch();
        go->rect().localScale = {s, s, 1};
        go->Get<Image>()->color.a = 0.8f - 0.1f * static_cast<float>(f);
        const Uint8 alpha = static_cast<Uint8>(std::lround((0.8f - 0.1f * static_cast<float>(f)) * 255));
        renderer->Invalidate();
        const Pixels ours = Draw();
        EXPECT_EQ(renderer->stats().resizedBlends, 1);
        const int side = 400 + 20 * f;
        const SDL_Rect at{270 - side / 2, 480 - side / 2, side, side};
        // What SDL drew before (its nearest texture stretched) and the ring made at this size.
        auto bare = [&] {
            go->SetActive(false);
            renderer->Invalidate();
            const Pixels px = Draw();
            go->SetActive(true);
            return px;
        };
        auto copy = [&](SDL_Texture* tex) {
            bare();
            EXPECT_NE(tex, nullptr);
            if (!tex) return Pixels{};
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, alpha);
            SDL_RenderCopy(ctx->renderer(), tex, nullptr, &at);
            return ReadBack(*ctx);
        };
        const Pixels sdl = copy(ctx->sprites().Get("ring", side, side));
        content.AddSprite("ring_own" + std::to_string(f), ring);  // never made at another size
        const Pixels own = copy(ctx->sprites().Get("ring_own" + std::to_string(f), side, side));
        auto worst = [&](const Pixels& a) {
            int most = 0;
            int64_t sum = 0;
            for (size_t i = 0; i < a.argb.size() && i < own.argb.size(); ++i)
                for (int shift : {16, 8, 0}) {
                    const int d = std::abs(Channel(a.argb[i], shift) - Channel(own.argb[i], shift));
                    most = std::max(most, d);
                    sum += d;
                }
            return std::pair{most, sum};
        };
        const auto [oursMost, oursSum] = worst(ours);
        const auto [sdlMost, sdlSum] = worst(sdl);
        // Within 24/255 anywhere and 1/255 on average over its square, as SDL's stretch is (within
        // 7/255 and 0.5/255 here: it stretches a texture only a frame's growth smaller).
        EXPECT_LE(oursMost, 24) << "SDL's stretch: " << sdlMost;
        EXPECT_LT(oursSum, int64_t{3} * side * side) << "SDL's stretch: " << sdlSum;
        EXPECT_GT(CountDifferent(ours, bare()), side * side / 4);  // it shows
    }
}

// A soft turned glow is kept at a lower resolution (a sixteenth or a quarter of the samples a hard one
// keeps over the same place), and drawn the same by a frame that redraws part of it, one drawn whole
// and a renderer that kept nothing; a glow with hard edges keeps every pixel's sample.
TEST_F(SceneRendererTest, ASoftGlowKeepsFewerSamplesAndDrawsTheSameWhateverIsRedrawn) {
    Open(540, 960);
    content.AddSprite("soft", SoftGlowSvg());
    content.AddSprite("hard", GlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {90, 460, 900, 900}, "soft");
    glow->rect().pivot = {0.5f, 0.5f};
    glow->rect().localEuler.z = 10;
    GameObject* square = Picture("square", nullptr, {300, 700, 120, 120}, "green");
    Draw();
    ASSERT_EQ(renderer->stats().glowsSampled, 1);
    const std::size_t soft = renderer->glowSampleBytes();
    for (const float angle : {10.2f, 40.0f}) {
        square->rect().anchoredPosition.x += 40;
        glow->rect().localEuler.z = angle;
        const Pixels partial = Draw();
        EXPECT_LT(renderer->stats().pixels, 540 * 960 / 2);
        renderer->Invalidate();
        EXPECT_EQ(CountDifferent(Draw(), partial), 0) << "at " << angle;
    }
    const Pixels kept = ReadBack(*ctx);
    renderer = std::make_unique<SceneRenderer>(*ctx);
    EXPECT_EQ(CountDifferent(Draw(), kept), 0);
    glow->Get<Image>()->sprite = "hard";
    renderer = std::make_unique<SceneRenderer>(*ctx);
    Draw();
    ASSERT_GT(soft, 0u);
    EXPECT_LE(4 * soft, renderer->glowSampleBytes());
}

// A large turned picture made ahead by a worker carries its soft rule with its pixels: the frame that
// first draws its glow works out nothing, and draws what a renderer that worked the rule out on the
// frame (the picture made there) draws.
TEST_F(SceneRendererTest, AGlowMadeAheadCarriesItsSoftRuleToItsFirstFrame) {
    Open(540, 960);
    content.AddSprite("soft", SoftGlowSvg());
    Background();
    GameObject* glow = Picture("glow", nullptr, {140, 560, 800, 800}, "soft");
    glow->rect().pivot = {0.5f, 0.5f};
    glow->rect().localEuler.z = 25;
    const Pixels inPlace = Draw();
    ASSERT_EQ(renderer->stats().glowsSampled, 1);
    EXPECT_EQ(renderer->stats().softMeasured, 1);  // made on the frame: its rule worked out there
    const SDL_Surface* made = ctx->sprites().Pixels("soft", 400, 400);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(KeptSoftShift(*made), -1);

    // Made by the workers, as the frames before it go by.
    auto madeAhead = [&](const SpriteCache::Request& r) {
        ctx->sprites().Prefetch({r});
        for (int frame = 0; frame < 5000 && ctx->sprites().prefetchPending() > 0; ++frame) {
            ctx->sprites().BeginFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ctx->sprites().Clear();
    madeAhead({"soft", 400, 400, false, true});
    renderer = std::make_unique<SceneRenderer>(*ctx);
    const Pixels ahead = Draw();
    EXPECT_EQ(renderer->stats().glowsSampled, 1);
    EXPECT_EQ(renderer->stats().softMeasured, 0);
    const SDL_Surface* kept = ctx->sprites().Pixels("soft", 400, 400);
    ASSERT_NE(kept, nullptr);
    EXPECT_GT(KeptSoftShift(*kept), 0);
    EXPECT_EQ(KeptSoftShift(*kept), SoftShiftMeasured(*kept));
    EXPECT_EQ(CountDifferent(ahead, inPlace), 0);
    // A very large texture of it made ahead carries its rule too (for the frame it first fades in).
    madeAhead({"soft", 1100, 1100, false, false});
    SDL_Texture* tex = ctx->sprites().Get("soft", 1100, 1100);
    EXPECT_GT(SpriteCache::SoftShift(tex), 0);
    EXPECT_FALSE(SpriteCache::Opaque(tex));
}

// A picture popping in (shrunk, then growing past its size and back, faded) over what lies under it:
// every frame it stands at another size than its texture, it is blended by our own code from the
// texture's pixels, read back once (SDL would stretch the texture through two pictures of its own made
// for each copy, and could not draw part of it); frames redrawn in part match whole redraws, each stays
// close to SDL's own stretched copy of that texture, and no picture is made for it.
TEST_F(SceneRendererTest, APictureStretchedFromItsTextureIsBlendedByOurOwnCode) {
    Open(540, 960);
    content.AddSprite("soft", GlowSvg());
    Picture("under", nullptr, {0, 0, 1080, 1920}, "corner");
    GameObject* pop = Picture("pop", nullptr, {540, 960, 400, 400}, "soft");
    pop->rect().pivot = {0.5f, 0.5f};                                          // placed by its centre
    GameObject* mover = Picture("mover", nullptr, {100, 900, 60, 60}, "red");  // damage beside and over it
    Draw();
    EXPECT_EQ(renderer->stats().stretched, 0);  // at its own size: pixel for pixel
    const int made = ctx->sprites().rasterisations();
    const float scales[] = {0.55f, 0.71f, 0.86f, 0.97f, 1.06f, 1.08f, 1.04f, 1.013f};
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const float s = scales[f];
        pop->rect().localScale = {s, s, 1};
        pop->Get<Image>()->color.a = 0.7f + 0.04f * static_cast<float>(f);
        mover->rect().Place({0, 0}, {0, 0}, {100 + 61.7f * static_cast<float>(f), 900}, {60, 60});
        LayoutTree(*scene.root());
        ASSERT_TRUE(renderer->Render(*scene.root()));
        EXPECT_EQ(renderer->stats().stretched, 1);
        EXPECT_EQ(renderer->stats().readBack, f == 0 ? 1 : 0);
        const Pixels tracked = ReadBack(*ctx);
        renderer->RedrawWhole();
        const Pixels all = ReadBack(*ctx);
        EXPECT_EQ(CountDifferent(tracked, all), 0);

        // SDL's own copy of its texture, stretched, over the same picture.
        pop->SetActive(false);
        Draw();
        pop->SetActive(true);
        SDL_Texture* tex = ctx->sprites().Get("soft", 200, 200);
        ASSERT_NE(tex, nullptr);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(pop->Get<Image>()->color.a * 255)));
        const float side = 200 * s;
        const SDL_FRect at{270 - side / 2, 480 - side / 2, side, side};
        SDL_RenderCopyF(ctx->renderer(), tex, nullptr, &at);
        const Pixels sdl = ReadBack(*ctx);
        int64_t sum = 0;
        for (size_t i = 0; i < all.argb.size() && i < sdl.argb.size(); ++i)
            for (int shift : {16, 8, 0})
                sum += std::abs(Channel(all.argb[i], shift) - Channel(sdl.argb[i], shift));
        // SDL places its copy on whole pixels (ours stands where the quad lies, as a turned picture
        // does) and filters a little off the pixel centres, which moves this picture's hard edges by up
        // to a pixel: on average over the picture's square within 3/255 (0.4/255 while it is shrunk,
        // 2.2/255 at its largest difference of placement).
        const double mean = static_cast<double>(sum) / (3.0 * side * side);
        EXPECT_LT(mean, 3.0);
        EXPECT_GT(CountDifferent(all, sdl), 0);  // it is not SDL's copy
    }
    EXPECT_EQ(ctx->sprites().rasterisations(), made);
    pop->rect().localScale = {1, 1, 1};
    Draw();
    EXPECT_EQ(renderer->stats().stretched, 0);  // back at its own size: SDL's copy again
}

}  // namespace
}  // namespace vx
