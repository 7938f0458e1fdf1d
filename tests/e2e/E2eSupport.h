#pragma once
// Runs the real program with a script in a fresh data folder and reads back what it wrote.
//
// In this header: Run, Picture.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

struct Run {
    int exitCode = -1;
    std::string out, err;
};

inline std::filesystem::path TempFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vexabox-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs `vexabox ARGS --data-dir DIR/data --script DIR/script.txt`; `prefix` goes before the program
// (xvfb-run for window tests).
inline Run RunGame(const std::filesystem::path& dir, const std::string& script, const std::string& args,
                   const std::string& prefix = "") {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = prefix + " '" + std::string(VX_BINARY_DIR) + "/vexabox' " + args + " --data-dir '" +
                      (dir / "data").string() + "' --script '" + (dir / "script.txt").string() + "' >'" +
                      (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    Run r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir / "out.txt");
    r.err = ReadFile(dir / "err.txt");
    return r;
}

// A decoded screenshot with helpers to look at regions given in canvas units (1080x1920).
class Picture {
public:
    explicit Picture(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

    // Distinct colours (quantised to 4 bits a channel) in a canvas-unit rectangle: 1 means flat.
    int DistinctColours(float x, float y, float w, float h) const {
        if (!surface_) return 0;
        std::vector<bool> seen(4096, false);
        int count = 0;
        float sx = surface_->w / 1080.f, sy = surface_->h / 1920.f;
        int x0 = int(x * sx), y0 = int(y * sy), x1 = int((x + w) * sx), y1 = int((y + h) * sy);
        for (int py = std::max(0, y0); py < std::min(surface_->h, y1); ++py) {
            auto* row = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch;
            for (int px = std::max(0, x0); px < std::min(surface_->w, x1); ++px) {
                const uint8_t* p = row + px * 4;
                int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                if (!seen[key]) {
                    seen[key] = true;
                    ++count;
                }
            }
        }
        return count;
    }
    // Share of pixels in a region that differ from another picture's (same size) by more than 24 a channel.
    double DifferenceFrom(const Picture& o, float x, float y, float w, float h) const {
        if (!surface_ || !o.surface_ || o.width() != width() || o.height() != height()) return 1.0;
        float sx = surface_->w / 1080.f, sy = surface_->h / 1920.f;
        int x0 = int(x * sx), y0 = int(y * sy), x1 = int((x + w) * sx), y1 = int((y + h) * sy);
        long diff = 0, all = 0;
        for (int py = std::max(0, y0); py < std::min(surface_->h, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(surface_->w, x1); ++px) {
                auto* a = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch + px * 4;
                auto* b = static_cast<const uint8_t*>(o.surface_->pixels) + py * o.surface_->pitch + px * 4;
                ++all;
                if (std::abs(a[0] - b[0]) > 24 || std::abs(a[1] - b[1]) > 24 || std::abs(a[2] - b[2]) > 24)
                    ++diff;
            }
        return all ? double(diff) / double(all) : 0.0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace e2e
