// What a box opening costs. Built on request:
//   cmake --build build/NAME --target bench_boxes
//   build/NAME/bench_boxes build/NAME/content
// - the roll alone (BoxRoll::Paid, the code Box's own roll runs) on each shipped paid box, in openings a
//   second, against a loop that draws the same number of random integers and does nothing else;
// - a whole opening without a scene (the roll and every entry's reveal draws);
// - the busiest frame of an opening in the real game scene at 1080x1920, offscreen: the summary with
//   its tiles popping in one after another (the frame step, layout, drawing and the software
//   rasteriser), reported as the slowest frame of each opening. The sprite prefetcher is the picture
//   hint service, as in the game: the opening's pictures are made on workers once the box is paid for.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "boxes/Box.h"
#include "boxes/BoxCatalogue.h"
#include "boxes/BoxOpen.h"
#include "boxes/BoxReveal.h"
#include "boxes/BoxRoll.h"
#include "core/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PictureHints.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpritePrefetcher.h"
#include "platform/sdl/SvgDiskCache.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "screens/GameScene.h"

namespace {

std::string g_content;

const BoxCatalogue& Boxes() {
    static const BoxCatalogue catalogue = [] {
        vx::FileResources resources(g_content);
        return BoxCatalogue::Load(resources);
    }();
    return catalogue;
}

const BoxScriptableObjects& BoxAt(int64_t index) {
    return Boxes().boxes[static_cast<size_t>(index) % Boxes().boxes.size()];
}

// The draws one paid roll makes, whatever they give: the "Box" entry's and one a try.
int DrawsOfARoll(const BoxScriptableObjects& d) {
    return 1 + std::max(0, d.CoinMax_num) + std::max(0, d.PowerPointMax_num) +
           std::max(0, d.NewSkirmerMax_num) + std::max(0, d.GemMax_num);
}

void BM_PaidRoll(benchmark::State& state) {
    const BoxScriptableObjects& def = BoxAt(state.range(0));
    vx::Random rng(7);
    for (auto _ : state) {
        BoxRoll::Counts c = BoxRoll::Paid(def, 5, 20, rng);
        benchmark::DoNotOptimize(c);
    }
    state.SetLabel(def.name + ", " + std::to_string(DrawsOfARoll(def)) + " draws");
    state.SetItemsProcessed(state.iterations());  // openings
}

void BM_DrawsOnly(benchmark::State& state) {
    const BoxScriptableObjects& def = BoxAt(state.range(0));
    const int draws = DrawsOfARoll(def);
    vx::Random rng(7);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < draws; ++i) sum += rng.Range(0, 101);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(def.name + ", " + std::to_string(draws) + " draws");
    state.SetItemsProcessed(state.iterations());  // as many draws as one opening's roll
}

void BM_RollAndReveals(benchmark::State& state) {
    const BoxScriptableObjects& def = BoxAt(state.range(0));
    vx::Random rng(7);
    std::vector<int> eligible0(5), locked0(20);
    std::iota(eligible0.begin(), eligible0.end(), 0);
    std::iota(locked0.begin(), locked0.end(), 5);
    std::vector<int> eligible, locked;
    for (auto _ : state) {
        eligible = eligible0;
        locked = locked0;
        const std::vector<std::string> list = BoxRoll::PaidList(
            BoxRoll::Paid(def, static_cast<int>(eligible.size()), static_cast<int>(locked.size()), rng));
        long long total = 0;
        for (size_t i = 1; i < list.size(); ++i)
            total += BoxReveal::Next(BoxRoll::DropFromName(list[i]), def, eligible, locked, rng).amount;
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(def.name);
    state.SetItemsProcessed(state.iterations());
}

void PaidBoxes(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < Boxes().boxes.size(); ++i)
        if (Boxes().boxes[i].PriceType != BoxScriptableObjects::PriceTypes::VexaBox)
            b->Arg(static_cast<int64_t>(i));
}

// The real game at 1080x1920 offscreen: the royal chest (the most tiles) opened, skipped to the summary,
// and drawn frame by frame while its tiles pop in.
void BM_SummaryFrame(benchmark::State& state) {
    vx::CaptureLog log;
    vx::TestServices test;
    vx::FileResources resources(g_content, &log);
    vx::Services services = vx::Svc();
    services.resources = &resources;
    services.log = &log;
    vx::ScopedServices installed(services);
    vx::SdlContext::Options o;
    o.mode = vx::SdlContext::Mode::Offscreen;
    o.width = 1080;
    o.height = 1920;
    o.contentRoot = g_content;
    auto ctx = vx::SdlContext::Create(o, log);
    if (!ctx) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // Sprites are kept on disk as in the game (the bench's own cache when XDG_CACHE_HOME is set).
    ctx->sprites().UseDiskCache(vx::SvgDiskCache::DefaultDir());
    vx::SceneRenderer renderer(*ctx);
    vx::SpritePrefetcher prefetch(*ctx);
    struct Installed {
        explicit Installed(vx::PictureHints& hints) { vx::SetPictureHints(&hints); }
        ~Installed() { vx::SetPictureHints(nullptr); }
    } hints(prefetch);
    vx::Engine engine(BuildGameScene);
    engine.Load();
    auto frame = [&] {
        const auto a = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        vx::GameObject& root = *engine.scene().root();
        prefetch.BeforeFrame(root);
        renderer.Render(root);
        prefetch.AfterFrame(root);
        SDL_RenderFlush(ctx->renderer());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    };
    for (int i = 0; i < 10; ++i) frame();
    vx::GameObject* button = engine.scene().Find("box_royal_chest");
    Box* box = button ? button->Get<Box>() : nullptr;
    auto* player = engine.scene().Find("Player")->Get<Player>();
    if (!box || !player) {
        state.SkipWithError("no royal chest in the scene");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        player->gems = 1 << 20;
        box->BuyBox();
        frame();
        BoxOpen::SBoxOpen->Skip();
        double busiest = 0;
        for (int i = 0; i < 100; ++i) busiest = std::max(busiest, frame());  // the tiles pop in over ~1.5 s
        state.SetIterationTime(busiest);
        worst = std::max(worst, busiest);
        BoxOpen::SBoxOpen->Advance();  // the close
        for (int i = 0; i < 5; ++i) frame();
    }
    state.counters["worst_ms"] = worst * 1000;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [benchmark options]\n", argv[0]);
        return 2;
    }
    g_content = argv[1];
    if (!Boxes().ok() || Boxes().boxes.empty()) {
        std::fprintf(stderr, "no box definitions under %s\n", argv[1]);
        return 2;
    }
    // Registered once the boxes are read: one run for each paid box.
    benchmark::RegisterBenchmark("BM_PaidRoll", BM_PaidRoll)->Apply(PaidBoxes);
    benchmark::RegisterBenchmark("BM_DrawsOnly", BM_DrawsOnly)->Apply(PaidBoxes);
    benchmark::RegisterBenchmark("BM_RollAndReveals", BM_RollAndReveals)->Apply(PaidBoxes);
    benchmark::RegisterBenchmark("BM_SummaryFrame", BM_SummaryFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
