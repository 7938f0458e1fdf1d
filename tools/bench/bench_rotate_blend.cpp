// What a turned picture costs to blend into the software target, a pixel. Built on request:
//   cmake --build build/NAME --target bench_rotate_blend
//   build/NAME/bench_rotate_blend
// A rays picture (soft wedges with clear gaps between them, as the main menu's turning rays) is blended
// at an angle into a 1080x1920 target on one thread: at the menu's size (900x900), and stretched over
// the whole target (1080x1920), plainly and faded with a colour tint. The `per_px` counter is the time
// over the picture's area, a pixel. Then the reveal's rays (1500 pixels) at a new angle each time:
// sampled over their place and blended from the samples, at full resolution and on the soft grid at
// half of it (`kept_MB`: the samples kept).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SdlHandles.h"

namespace {

uint32_t& Px(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// Sixteen wedges from the centre, fading outwards, with clear gaps between them.
vx::SurfacePtr Rays(int w, int h) {
    vx::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy) * 2, turn = std::atan2(dy, dx) / (2 * M_PI) + 0.5;
            const double wedge = std::fmod(turn * 16, 1.0);
            double a = wedge < 0.5 ? 0.9 * std::fmax(0, 1 - r) : 0;
            if (wedge > 0.45 && wedge < 0.5) a *= (0.5 - wedge) / 0.05;  // a soft edge
            const auto a8 = static_cast<uint32_t>(std::lround(a * 255));
            Px(*s, x, y) = (a8 << 24) | (wedge < 0.25 ? 0xFFFFFFu : 0xFFD23Au);
        }
    return s;
}

void BlendRays(benchmark::State& state, int w, int h, vx::Tint8 tint) {
    vx::SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(dst.get(), nullptr, 0xFF304070u);
    vx::SurfacePtr src = Rays(w, h);
    const SDL_Rect clip{0, 0, 1080, 1920};
    float angle = 17.0f;
    for (auto _ : state) {
        vx::BlendTurned(*dst, clip, *src, {540, 960, static_cast<float>(w), static_cast<float>(h), angle},
                        tint);
        angle += 0.1f;  // a new angle a frame, as the rays turn
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    // Seconds a pixel of the picture's area: printed with its SI prefix (5.7n is 5.7 ns).
    state.counters["per_px"] =
        benchmark::Counter(static_cast<double>(w) * h,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MenuRays(benchmark::State& state) {
    BlendRays(state, 900, 900, {255, 255, 255, 217});
}
void BM_FullScreenRays(benchmark::State& state) {
    BlendRays(state, 1080, 1920, {255, 255, 255, 255});
}
void BM_FullScreenRaysTinted(benchmark::State& state) {
    BlendRays(state, 1080, 1920, {255, 200, 120, 180});
}

// The reveal's rays (1500 pixels, tinted) at a new angle each time: sampled once over their place and
// blended from the samples, at full resolution or (shift 1) on the soft grid at half of it.
void RevealRays(benchmark::State& state, int shift) {
    vx::SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(dst.get(), nullptr, 0xFF304070u);
    vx::SurfacePtr src = Rays(1500, 1500);
    const float reach = vx::ClearBeyond(*src);
    const SDL_Rect rect{0, 90, 1080, 1500};
    const vx::SoftGrid grid = vx::SoftGridFor(rect, shift > 0 ? shift : 1);
    std::vector<uint32_t> samples(shift > 0 ? static_cast<size_t>(grid.w) * grid.h
                                            : static_cast<size_t>(rect.w) * rect.h);
    const vx::Tint8 tint{255, 217, 140, 230};
    float angle = 17.0f;
    for (auto _ : state) {
        const vx::TurnedQuad q{540, 840, 1500, 1500, angle, false, reach};
        if (shift > 0) {
            vx::SampleTurnedSoft(samples.data(), grid, 0, grid.h, *src, q, tint);
            vx::BlendSoft(*dst, rect, samples.data(), grid);
        } else {
            vx::SampleTurned(samples.data(), rect, 0, rect.h, *src, q, tint);
            vx::BlendSampled(*dst, rect, samples.data(), rect);
        }
        angle += 0.5f;
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["kept_MB"] = static_cast<double>(samples.size() * sizeof(uint32_t)) / 1e6;
}
void BM_RevealRaysSampled(benchmark::State& state) {
    RevealRays(state, 0);
}
void BM_RevealRaysSoftGrid(benchmark::State& state) {
    RevealRays(state, 1);
}

}  // namespace

BENCHMARK(BM_MenuRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRaysTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevealRaysSampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevealRaysSoftGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
