// Frame cost of the renderer on a full menu-like scene at 1080x1920, offscreen. Built on request:
//   cmake --build --preset release --target bench_render
//   build/release/bench_render build/release/content [--shot out.png] [--size WxH]
// Reports, per frame: the scene walk and draw submission (Render), the software rasteriser's work
// (SDL_RenderFlush), and a frame whose buttons are all scaling (textures made as they change size).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

using namespace vx;

namespace {

// Rectangles are given in the parent's own units, not the screen's: the icon of the counter at x
// 560 is placed at 0, 0. The scene creates the object and the caller gets a plain pointer to it.
GameObject* Place(Scene& s, const char* name, GameObject* parent, Rect r) {
    GameObject* go = s.Create(name, parent);
    go->rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
    return go;
}
Image* Pic(Scene& s, const char* name, GameObject* parent, Rect r, const char* sprite) {
    Image* img = Place(s, name, parent, r)->Add<Image>();
    img->sprite = sprite;
    return img;
}
// Text starts bold here whatever the caller wants, so a caller that needs plain text has to turn
// it off afterwards, as the toast does.
Text* Label(Scene& s, GameObject* parent, Rect r, const char* text, float size, bool outline) {
    Text* t = Place(s, "label", parent, r)->Add<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    // The outline grows with the font: size 48 gives a width of 3, and size 36 would give 2.25.
    if (outline) t->outlineWidth = 3 * size / 48;
    return t;
}

// Returns the four menu buttons followed by the four round ones, eight in all, so that main can
// scale them without searching the tree. The pointers lead into the scene, which must outlive the
// list.
std::vector<GameObject*> BuildMenu(Scene& s) {
    std::vector<GameObject*> buttons;
    GameObject* canvas = s.Create("Canvas");
    canvas->rect().Stretch();
    Image* bg = s.Create("background", canvas)->Add<Image>();
    bg->gameObject()->rect().Stretch();
    bg->sprite = "bg_main";
    GameObject* particles = Place(s, "particle_bg", canvas, {0, 0, 1080, 1920});
    particles->Add<ParticleSystem>()->textureSheetSprites = {"particle_sparkle"};
    // The particles are moved on by 6 once, before any timing. The measured loops pass no elapsed
    // time, so this step is what gives them particles to draw.
    particles->Get<ParticleSystem>()->Simulate(6);

    Pic(s, "topbar", canvas, {0, 0, 1080, 180}, "topbar_bg");
    for (int i = 0; i < 2; ++i) {
        GameObject* counter = Place(s, "counter", canvas, {60.f + i * 500, 40, 420, 100});
        counter->Add<Image>()->sprite = "counter_bg";
        Pic(s, "icon", counter, {0, 0, 100, 100}, i == 0 ? "icon_coin" : "icon_gem");
        // One caption is plain and the other carries a colour tag, so both kinds of text are part
        // of the measured frame.
        Label(s, counter, {110, 0, 300, 100}, i == 0 ? "12 345" : "<color=#FEC400>678</color>", 48, true);
    }
    Pic(s, "logo", canvas, {190, 220, 700, 260}, "logo");
    Image* rays = Pic(s, "rays", canvas, {140, 480, 800, 800}, "rays");
    // The turn keeps a rotated picture among the upright ones in the frame's cost.
    rays->gameObject()->rect().localEuler.z = 12;
    Pic(s, "box", canvas, {290, 630, 500, 500}, "box_featured");
    const char* sprites[] = {"btn_gold", "btn_green", "btn_blue", "btn_purple"};
    const char* captions[] = {"Open box", "Shop", "Inventory", "Bonuses"};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the whole-number division picks the row: i = 3 gives
        // x 120 + 440 = 560 and y 1200 + 190 = 1390.
        GameObject* b = Place(s, "button", canvas, {120.f + (i % 2) * 440, 1200.f + (i / 2) * 190, 400, 160});
        b->Add<Image>()->sprite = sprites[i];
        b->Add<Button>();
        Label(s, b, {0, 0, 400, 160}, captions[i], 48, true);
        buttons.push_back(b);
    }
    const char* icons[] = {"icon_home", "icon_shop", "icon_inventory", "icon_settings"};
    for (int i = 0; i < 4; ++i) {
        // The four land at x 60, 310, 560 and 810, so the last ends at 1010, inside the 1080
        // width.
        GameObject* b = Place(s, "nav", canvas, {60.f + i * 250, 1620, 200, 200});
        b->Add<Image>()->sprite = "btn_round_blue";
        b->Add<Button>();
        Pic(s, "icon", b, {40, 40, 120, 120}, icons[i]);
        buttons.push_back(b);
    }
    GameObject* toast = Place(s, "toast", canvas, {140, 1520, 800, 90});
    toast->Add<Image>()->sprite = "toast_bg";
    Text* t = Label(s, toast, {20, 0, 760, 90}, "You got <color=#55CAFC>250</color> coins and a new skirmer!",
                    36, false);
    t->bold = false;
    t->shrinkToFit = true;
    return buttons;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

// The phases depend on their order: the first frame fills the caches, the 200 repeated frames
// measure them filled, and the scaling frames then ask for new sizes. Returns 2 without a content
// folder and 1 when the context cannot be created.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [--shot FILE.png] [--size WxH]\n", argv[0]);
        return 2;
    }
    std::string shot;
    int w = 1080, h = 1920;
    // Options are read as pairs of flag and value. A last flag without a value is ignored, and an
    // unknown flag is skipped along with its value.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--shot") == 0) shot = argv[i + 1];
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    // Declared before the context so that it is destroyed after it, and so that its errors can
    // still be printed when creation fails.
    CaptureLog log;
    SdlContext::Options o;
    o.mode = SdlContext::Mode::Offscreen;
    o.width = w;
    o.height = h;
    o.contentRoot = argv[1];
    auto ctx = SdlContext::Create(o, log);
    if (!ctx) {
        for (auto& e : log.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    Scene scene;
    std::vector<GameObject*> buttons = BuildMenu(scene);
    // Positions must be worked out before the first render. This first layout stays outside the
    // timing, while the loops below include theirs.
    LayoutTree(*scene.root());
    SceneRenderer renderer(*ctx);

    auto t0 = std::chrono::steady_clock::now();
    renderer.Render(*scene.root());
    // SDL queues draw commands, so without a flush the drawing work could fall outside the
    // measured span.
    SDL_RenderFlush(ctx->renderer());
    std::printf("first frame (rasterising everything): %.1f ms, %d sprites, %d text lines\n",
                Ms(std::chrono::steady_clock::now() - t0), ctx->sprites().rasterisations(),
                ctx->text().linesRendered());
    // Taken after the first frame's time is printed and before the next loop starts, so saving the
    // picture adds to neither figure.
    if (!shot.empty()) ctx->SaveScreenshot(shot);

    const int frames = 200;
    double submit = 0, raster = 0;
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        // Nothing has changed since the last frame, yet layout runs again so that its cost counts
        // in the submission time.
        LayoutTree(*scene.root());
        renderer.Render(*scene.root());
        auto b = std::chrono::steady_clock::now();
        SDL_RenderFlush(ctx->renderer());
        auto c = std::chrono::steady_clock::now();
        submit += Ms(b - a);
        raster += Ms(c - b);
    }
    std::printf(
        "cached frame at %dx%d: layout + walk + submission %.3f ms, software rasterising %.3f ms "
        "(%d objects, %d draws)\n",
        w, h, submit / frames, raster / frames, renderer.stats().objects, renderer.stats().draws);

    // Every button popping in: a new scale each frame for 15 frames.
    double animSubmit = 0, animRaster = 0;
    // Both counters have been running since the first frame, so their values are kept here and
    // subtracted to leave only what the animation added.
    int rastersBefore = ctx->sprites().rasterisations();
    int linesBefore = ctx->text().linesRendered();
    for (int i = 0; i < 15; ++i) {
        // Runs from 0.5 + 0.5 / 15, about 0.533, up to exactly 1. No two frames share a scale, and
        // the buttons end at full size.
        const float s = 0.5f + 0.5f * static_cast<float>(i + 1) / 15.0f;
        for (GameObject* b : buttons) b->rect().localScale = {s, s, 1};
        auto a = std::chrono::steady_clock::now();
        LayoutTree(*scene.root());
        renderer.Render(*scene.root());
        auto b = std::chrono::steady_clock::now();
        SDL_RenderFlush(ctx->renderer());
        animSubmit += Ms(b - a);
        animRaster += Ms(std::chrono::steady_clock::now() - b);
    }
    std::printf(
        "scaling frame (8 buttons changing size): submission %.3f ms, software rasterising %.3f ms; "
        "%d new sprite textures, %d new text lines over 15 frames\n",
        animSubmit / 15, animRaster / 15, ctx->sprites().rasterisations() - rastersBefore,
        ctx->text().linesRendered() - linesBefore);
    // The scales are unchanged since the last animated frame, so no new layout is needed before
    // this render.
    auto settle = std::chrono::steady_clock::now();
    renderer.Render(*scene.root());  // the final size holds: rasterised now
    SDL_RenderFlush(ctx->renderer());
    std::printf("the frame after the animation (final sizes rasterised): %.2f ms\n",
                Ms(std::chrono::steady_clock::now() - settle));
    // Errors go to stderr, apart from the figures on stdout, and do not change the exit code.
    for (auto& e : log.Errors()) std::fprintf(stderr, "log: %s\n", e.c_str());
    return 0;
}
