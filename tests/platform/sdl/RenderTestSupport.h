#pragma once
// Shared pieces of the renderer tests: a temporary content folder (test sprites and the DejaVu fonts),
// an offscreen context, and reading back what was drawn.
//
// In this header: TempContent, Pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/sdl/SdlContext.h"
#include "platform/services/Log.h"

namespace vx::rendertest {

namespace fs = std::filesystem;

// A content folder of its own: sprites/ for the test's sprites and fonts/ with DejaVu Sans.
class TempContent {
public:
    TempContent() {
        std::string pattern = (fs::temp_directory_path() / "vx-render-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        root_ = pattern;
        fs::create_directories(root_ / "sprites");
        fs::create_directories(root_ / "fonts");
        // The build's own copy of the fonts, or the system package's.
        const fs::path dirs[] = {fs::path(VX_BINARY_DIR) / "content" / "fonts",
                                 "/usr/share/fonts/truetype/dejavu"};
        for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            std::error_code ec;
            for (const fs::path& d : dirs)
                if (fs::copy_file(d / font, root_ / "fonts" / font, fs::copy_options::overwrite_existing, ec))
                    break;
            if (!fs::exists(root_ / "fonts" / font)) ADD_FAILURE() << "no " << font << " to test with";
        }
    }
    ~TempContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const fs::path& root() const { return root_; }
    void AddSprite(const std::string& name, const std::string& svg) const {
        std::ofstream out(root_ / "sprites" / (name + ".svg"), std::ios::binary);
        out << svg;
    }

private:
    fs::path root_;
};

// An SVG of one colour filling its whole w x h area.
inline std::string SolidSvg(const std::string& hex, int w = 64, int h = 64) {
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs +
           "\" viewBox=\"0 0 " + ws + " " + hs + "\"><rect x=\"0\" y=\"0\" width=\"" + ws + "\" height=\"" +
           hs + "\" fill=\"" + hex + "\"/></svg>";
}

// Whether SDL's offscreen video driver is built in; `why` says what is missing when not.
inline bool OffscreenDriverBuiltIn(std::string& why) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::string(SDL_GetVideoDriver(i)) == "offscreen") return true;
    why = "this SDL build has no offscreen video driver";
    return false;
}

inline std::unique_ptr<SdlContext> MakeOffscreen(const fs::path& root, int w, int h, Log& log) {
    SdlContext::Options o;
    o.mode = SdlContext::Mode::Offscreen;
    o.width = w;
    o.height = h;
    o.contentRoot = root;
    return SdlContext::Create(o, log);
}

// What the renderer holds now, as 0xAARRGGBB pixels.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is outside " << w << "x" << h;
            return 0;
        }
        return argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    // At a canvas point, for an output that shows the whole canvas.
    uint32_t AtCanvas(const SdlContext& ctx, Vec2 canvas) const {
        const Vec2 p = ctx.Viewport().ToOutput(canvas);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

inline Pixels ReadBack(const SdlContext& ctx) {
    Pixels px;
    ctx.OutputSize(px.w, px.h);
    px.argb.resize(static_cast<size_t>(px.w) * static_cast<size_t>(px.h));
    SDL_RenderSetClipRect(ctx.renderer(), nullptr);
    if (SDL_RenderReadPixels(ctx.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.argb.data(), px.w * 4) !=
        0)
        ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
    return px;
}

inline int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFFu);
}

// True when the pixel's colour is within `tolerance` of 0xRRGGBB on every channel.
inline bool Near(uint32_t argb, uint32_t rgb, int tolerance = 6) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(argb, shift) - Channel(rgb, shift)) > tolerance) return false;
    return true;
}

// For readable failures.
inline std::string Hex(uint32_t argb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", argb & 0xFFFFFFu);
    return buf;
}

}  // namespace vx::rendertest
