// Openings a second of the balancing simulator (`vexabox simulate BOX --openings N`) on one core, for
// each shipped box, from the first-run state: the roll, every reveal and the statistics, as the tool
// runs them. The tool must make at least a million openings a minute on one core. Built on request:
//   cmake --build build/NAME --target bench_simulate
//   build/NAME/bench_simulate build/NAME/content
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/designer/Simulator.h"
#include "app/host/GameStart.h"
#include "boxes/BoxCatalogue.h"
#include "characters/SkirmerCatalogue.h"
#include "platform/services/Resources.h"

namespace {

std::string g_content;

void Openings(benchmark::State& state, const std::string& boxName) {
    vx::FileResources resources(g_content);
    GameStart::Result start = GameStart::Read(resources, std::nullopt);
    const BoxScriptableObjects* box = BoxCatalogue::Shared().Find(boxName);
    if (!start.ok || !box) {
        state.SkipWithError("the shipped content cannot be read");
        return;
    }
    const SkirmerCatalogue& catalogue = SkirmerCatalogue::Shared();
    Simulator sim({.box = box, .skirmers = &catalogue.skirmers, .upgradeCosts = &catalogue.upgradeCosts},
                  start.start);
    const uint64_t n = static_cast<uint64_t>(state.range(0));
    uint64_t seed = 1;
    double seconds = 0;
    for (auto _ : state) {
        Simulator::Control control;
        const auto t0 = std::chrono::steady_clock::now();
        Simulator::OpeningsResult r = sim.Openings(n, seed++, 1, control);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(r.done);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
    // The figure the tool is held to (at least a million).
    if (seconds > 0)
        state.counters["openings_per_minute"] =
            static_cast<double>(state.iterations()) * static_cast<double>(n) * 60.0 / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [benchmark options]\n", argv[0]);
        return 2;
    }
    g_content = argv[1];
    for (const char* box : {"vexabox", "coin_chest", "gem_chest", "royal_chest"})
        benchmark::RegisterBenchmark((std::string("Openings/") + box).c_str(),
                                     [box](benchmark::State& s) { Openings(s, box); })
            ->Arg(1 << 18)
            ->Unit(benchmark::kMillisecond);
    // The benchmark library reads the options after the content folder.
    argv[1] = argv[0];
    int benchArgc = argc - 1;
    benchmark::Initialize(&benchArgc, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
