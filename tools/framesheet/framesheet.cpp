// A sheet of frames: screenshots tiled into one PNG, left to right and top to bottom, each scaled to
// the cell's width and labelled with the number in its file name (the frame it was taken at).
//   framesheet OUT.png COLUMNS CELL_WIDTH FONT.ttf IMAGE.png...
// tools/framesheet/opening-frames.sh takes the screenshots of an opening and calls it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The last run of digits in a path's file name ("shot_0042.png" -> "42"); empty when there is none.
std::string FrameNumber(const std::string& path) {
    // Only the file name counts, so digits in a folder's name never become a label.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t end = name.find_last_of("0123456789");
    if (end == std::string::npos) return {};
    size_t begin = end;
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9') --begin;
    const std::string digits = name.substr(begin, end - begin + 1);
    const size_t first = digits.find_first_not_of('0');
    // A name such as "shot_0000.png" has no digit other than zero and gives "0", because an empty
    // result makes main leave the label out.
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Gives -1 for anything but a whole decimal number from lo to hi, which works as a failure mark
// because both callers pass a lo above 0. An empty text parses as 0 and falls below lo; a number
// too large for long comes back as the largest long and exceeds hi.
int ToInt(const char* text, int lo, int hi) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < lo || v > hi) return -1;
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s OUT.png COLUMNS CELL_WIDTH FONT.ttf IMAGE.png...\n", argv[0]);
        return 2;
    }
    const int columns = ToInt(argv[2], 1, 64);
    const int cellW = ToInt(argv[3], 16, 4096);
    if (columns < 0 || cellW < 0) {
        std::fprintf(stderr, "framesheet: COLUMNS is 1 to 64 and CELL_WIDTH 16 to 4096\n");
        return 2;
    }
    // No SDL subsystem is asked for: the tool works on surfaces in memory and opens no window.
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "framesheet: SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    // The letters grow with the cell: 320 / 14 gives size 22, while cells narrower than 154 stay
    // at size 10.
    TTF_Font* font = TTF_OpenFont(argv[4], std::max(10, cellW / 14));
    if (!font) {
        std::fprintf(stderr, "framesheet: cannot open the font %s: %s\n", argv[4], TTF_GetError());
        return 1;
    }
    // shots and labels run in parallel: both grow together, and only for a picture that was read,
    // so one index serves both.
    std::vector<SDL_Surface*> shots;
    std::vector<std::string> labels;
    for (int i = 5; i < argc; ++i) {
        SDL_Surface* loaded = IMG_Load(argv[i]);
        SDL_Surface* shot = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        // The converted copy is a surface of its own, so the loaded one goes at once; freeing null
        // does nothing.
        SDL_FreeSurface(loaded);
        // A picture that cannot be read is reported and left out, and the ones after it move up a
        // cell.
        if (!shot || shot->w <= 0 || shot->h <= 0) {
            std::fprintf(stderr, "framesheet: cannot read %s: %s\n", argv[i], SDL_GetError());
            SDL_FreeSurface(shot);
            continue;
        }
        shots.push_back(shot);
        labels.push_back(FrameNumber(argv[i]));
    }
    if (shots.empty()) {
        std::fprintf(stderr, "framesheet: no picture to tile\n");
        return 1;
    }
    // Every cell has the first picture's shape.
    const int cellH = static_cast<int>(static_cast<long long>(cellW) * shots[0]->h / shots[0]->w);
    const int gap = 4;
    const int count = static_cast<int>(shots.size());
    // Fewer pictures than columns make a narrower sheet; count is at least 1 here, so the
    // divisions by cols hold.
    const int cols = std::min(columns, count);
    // Rounds up so that a part-filled last row gets its space: 7 pictures in 3 columns give (7 +
    // 2) / 3 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, cols * (cellW + gap) + gap, rows * (cellH + gap) + gap, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) {
        std::fprintf(stderr, "framesheet: the sheet is too large: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 24, 24, 32));
    for (int i = 0; i < count; ++i) {
        // The index counts along a row first. With 3 columns and cells 320 wide, picture 4 is in
        // column 1 of row 1, so x is 4 + 324 = 328.
        SDL_Rect cell{gap + (i % cols) * (cellW + gap), gap + (i / cols) * (cellH + gap), cellW, cellH};
        // Copies the pixels as they are, so a see-through picture does not mix with the sheet's
        // background.
        SDL_SetSurfaceBlendMode(shots[static_cast<size_t>(i)], SDL_BLENDMODE_NONE);
        // A picture of another shape than the first is stretched to fill the cell.
        SDL_BlitScaled(shots[static_cast<size_t>(i)], nullptr, sheet, &cell);
        const std::string& label = labels[static_cast<size_t>(i)];
        if (label.empty()) continue;
        SDL_Surface* text =
            TTF_RenderUTF8_Blended(font, ("frame " + label).c_str(), SDL_Color{255, 255, 255, 255});
        if (!text) continue;
        // The black box is larger than the text by 4 pixels at each side and 2 above and below,
        // which is the offset the text is drawn at.
        SDL_Rect back{cell.x, cell.y, text->w + 8, text->h + 4};
        SDL_FillRect(sheet, &back, SDL_MapRGB(sheet->format, 0, 0, 0));
        SDL_Rect at{cell.x + 4, cell.y + 2, text->w, text->h};
        SDL_BlitSurface(text, nullptr, sheet, &at);
        SDL_FreeSurface(text);
    }
    const int saved = IMG_SavePNG(sheet, argv[1]);
    if (saved != 0) std::fprintf(stderr, "framesheet: cannot write %s: %s\n", argv[1], IMG_GetError());
    SDL_FreeSurface(sheet);
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
    // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    TTF_CloseFont(font);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return saved == 0 ? 0 : 1;
}
