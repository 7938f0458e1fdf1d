// The floor for a frame: what SDL's software renderer costs at the game's size for a plain scene of a
// full-screen background, 30 alpha-blended sprites and 10 lines of text, drawn and presented each
// frame with nothing else going on. Prints each frame's wall time (mean, p50, p95, max over 300
// frames) and the process's CPU time for it over all its threads (cpu_mean, cpu_p50, cpu_p95, cpu_max).
//   floor_scene CONTENT_DIR [WxH]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// mean, p50, p95 and max of the times, as "<prefix>mean_ms=... " and so on.
void Print(std::vector<double> ms, const char* prefix) {
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    std::printf("%smean_ms=%.3f %sp50_ms=%.3f %sp95_ms=%.3f %smax_ms=%.3f", prefix, sum / ms.size(), prefix,
                ms[ms.size() / 2], prefix, ms[ms.size() * 95 / 100], prefix, ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [WxH]\n", argv[0]);
        return 2;
    }
    int w = 1080, h = 1920;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    const std::string content = argv[1];
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    auto load = [&](const char* name, int sw, int sh) -> SDL_Texture* {
        SDL_RWops* rw = SDL_RWFromFile((content + "/sprites/" + name + ".svg").c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, sw, sh) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* bg = load("bg_main", w, h);
    SDL_Texture* sprite = load("icon_coin", 160, 160);
    TTF_Font* font = TTF_OpenFont((content + "/fonts/DejaVuSans-Bold.ttf").c_str(), 48);
    if (!bg || !sprite || !font) return 1;
    std::vector<SDL_Texture*> lines;
    std::vector<SDL_Rect> lineRects;
    for (int i = 0; i < 10; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, ("Line of text " + std::to_string(i)).c_str(),
                                                SDL_Color{255, 255, 255, 255});
        lines.push_back(SDL_CreateTextureFromSurface(r, s));
        lineRects.push_back({60, 200 + i * 140, s->w, s->h});
        SDL_FreeSurface(s);
    }
    std::vector<double> ms, cpu;
    double cpuBefore = ProcessCpuMs();
    for (int f = 0; f < 300; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (int i = 0; i < 30; ++i) {
            const SDL_Rect dst{(i % 6) * 170 + 20, (i / 6) * 300 + 100 + (f % 10), 160, 160};
            SDL_RenderCopy(r, sprite, nullptr, &dst);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) SDL_RenderCopy(r, lines[i], nullptr, &lineRects[i]);
        SDL_RenderPresent(r);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const double cpuNow = ProcessCpuMs();
        cpu.push_back(cpuNow - cpuBefore);
        cpuBefore = cpuNow;
    }
    Print(ms, "");
    std::printf(" ");
    Print(cpu, "cpu_");
    std::printf("\n");
    return 0;
}
