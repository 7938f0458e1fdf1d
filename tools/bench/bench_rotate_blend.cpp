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
#include "platform/sdl/StretchBlend.h"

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

// An upright picture popping in: the rays picture at 1040x1264 (a panel's size) drawn at 80% of its size,
// as our own stretched blend draws it, as the turned blend draws it upright, and as SDL's software
// renderer copies it with a tint (through its own temporary pictures).
enum class Stretcher { Ours, Turned, Sdl };
void BlendPopIn(benchmark::State& state, Stretcher how, vx::Tint8 tint) {
    vx::SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(dst.get(), nullptr, 0xFF304070u);
    vx::SurfacePtr src = Rays(1040, 1264);
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(src.get(), tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(src.get(), tint.a);
    const SDL_Rect clip{0, 0, 1080, 1920};
    const float w = 1040 * 0.8f, h = 1264 * 0.8f;
    SDL_Renderer* sdl = how == Stretcher::Sdl ? SDL_CreateSoftwareRenderer(dst.get()) : nullptr;
    SDL_Texture* tex = sdl ? SDL_CreateTextureFromSurface(sdl, src.get()) : nullptr;
    if (tex) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
    }
    for (auto _ : state) {
        switch (how) {
            case Stretcher::Ours:
                vx::BlendStretched(*dst, clip, *src, {540 - w / 2, 960 - h / 2, w, h}, tint);
                break;
            case Stretcher::Turned:
                vx::BlendTurned(*dst, clip, *src, {540, 960, w, h, 0}, tint);
                break;
            case Stretcher::Sdl: {
                const SDL_Rect to{static_cast<int>(540 - w / 2), static_cast<int>(960 - h / 2),
                                  static_cast<int>(w), static_cast<int>(h)};
                SDL_RenderCopy(sdl, tex, nullptr, &to);
                SDL_RenderFlush(sdl);
                break;
            }
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    if (tex) SDL_DestroyTexture(tex);
    if (sdl) SDL_DestroyRenderer(sdl);
    state.counters["per_px"] =
        benchmark::Counter(static_cast<double>(w) * h,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PopInOurs(benchmark::State& state) {
    BlendPopIn(state, Stretcher::Ours, {255, 255, 255, 245});
}
void BM_PopInTurnedBlend(benchmark::State& state) {
    BlendPopIn(state, Stretcher::Turned, {255, 255, 255, 245});
}
void BM_PopInSdl(benchmark::State& state) {
    BlendPopIn(state, Stretcher::Sdl, {255, 255, 255, 245});
}
void BM_PopInOursTinted(benchmark::State& state) {
    BlendPopIn(state, Stretcher::Ours, {46, 209, 88, 255});
}
void BM_PopInSdlTinted(benchmark::State& state) {
    BlendPopIn(state, Stretcher::Sdl, {46, 209, 88, 255});
}

}  // namespace

BENCHMARK(BM_PopInOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopInTurnedBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopInSdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopInOursTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopInSdlTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRaysTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevealRaysSampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevealRaysSoftGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
