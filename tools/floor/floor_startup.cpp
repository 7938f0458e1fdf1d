// The floor for the game's start-up: the least a program can do to show the game's first picture
// the same way (SDL's offscreen driver and software renderer at the same size): open the window, load
// one SVG sprite and one font, draw both and present once. Prints startup_ms=... measured from main.
// With --headless, the least a headless start can do: read the language files and the definitions the
// game reads, and open a store in a fresh folder and write one record to it.
//   floor_startup CONTENT_DIR [WxH]
//   floor_startup CONTENT_DIR --headless
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int HeadlessFloor(const std::string& content, std::chrono::steady_clock::time_point t0) {
    std::size_t bytes = 0;
    for (const char* file :
         {"Languages/en.txt", "Languages/ru.txt", "Boxes/boxes.json", "Skirmers/skirmers.json",
          "Skirmers/upgrade_costs.json", "Shop/offers.json", "Shop/bonuses.json"}) {
        std::ifstream in(content + "/" + file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes += text.str().size();
    }
    std::string dir = (std::filesystem::temp_directory_path() / "vx-floor-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    sqlite3* db = nullptr;
    const std::string file = dir + "/store.sqlite";
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK)
        rc =
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v BLOB);"
                         "INSERT INTO kv VALUES('record','{}') ON CONFLICT(k) DO UPDATE SET v=excluded.v;",
                         nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (rc != SQLITE_OK || bytes == 0) return 1;
    std::printf("startup_ms=%.1f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR [WxH | --headless]\n", argv[0]);
        return 2;
    }
    if (argc > 2 && std::string(argv[2]) == "--headless") return HeadlessFloor(argv[1], t0);
    int w = 1080, h = 1920;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    const std::string content = argv[1];
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    SDL_Surface* svg = IMG_Load((content + "/sprites/bg_main.svg").c_str());
    TTF_Font* font = TTF_OpenFont((content + "/fonts/DejaVuSans-Bold.ttf").c_str(), 48);
    if (!svg || !font) return 1;
    SDL_Texture* bg = SDL_CreateTextureFromSurface(r, svg);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "VexaBox", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(r, line) : nullptr;
    SDL_RenderCopy(r, bg, nullptr, nullptr);
    if (text) {
        const SDL_Rect dst{40, 40, line->w, line->h};
        SDL_RenderCopy(r, text, nullptr, &dst);
    }
    SDL_RenderPresent(r);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("startup_ms=%.1f\n", ms);
    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    SDL_DestroyTexture(bg);
    SDL_FreeSurface(svg);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
