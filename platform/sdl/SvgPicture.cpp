/*
 * Each step in turn fills the error string and returns false on failure: load the SVG at the asked
 * size, convert it to ARGB8888, blend the captions over it in list order, write the PNG. The
 * target file is touched only by the last rename, so a caption that fails leaves an existing
 * picture as it was. Font bytes are read on first use and shared by the later captions of the same
 * weight.
 */
#include "platform/sdl/SvgPicture.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextSanitizer.h"
#include "platform/services/Resources.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vx {

namespace {

// SDL_image's SVG loader keeps a few bytes when a document fails to parse; the leak checker is told.
struct ThirdPartyLeakScope {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler off;
#endif
};

// SDL_ttf for the length of one picture, unless someone else already started it.
struct TtfScope {
    // Set only when this scope's own TTF_Init succeeded, so the destructor never shuts down a
    // library that was already running.
    bool started = false;
    TtfScope() {
        if (TTF_WasInit() == 0) started = TTF_Init() == 0;
    }
    ~TtfScope() {
        if (started) TTF_Quit();
    }
};

Uint8 Byte(float v) {
    // Clamping comes first, so the product stays within 0 to 255: 0.5 gives 127.5, rounded to 128,
    // and 1.7 gives 255.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr std::size_t kMaxFontBytes = 64u << 20;

// `faces` holds the bytes of each face read so far, alive as long as the fonts opened from them.
bool DrawLabel(SDL_Surface* target, const PictureLabel& label, const Resources& fonts,
               std::map<bool, std::string>& faces, std::string& error) {
    const std::string file = label.bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
    auto face = faces.find(label.bold);
    if (face == faces.end()) {
        std::optional<std::string> bytes = fonts.Read(file, kMaxFontBytes, error);
        if (!bytes || bytes->empty()) {
            error = "cannot read the font " + fonts.Where(file) + " (" +
                    (bytes           ? "empty"
                     : error.empty() ? "no such file"
                                     : error) +
                    ")";
            return false;
        }
        // A map's nodes stay put when the other face is added, so the pointer into these bytes
        // stays good.
        face = faces.emplace(label.bold, std::move(*bytes)).first;
    }
    const int px = std::clamp(label.px, 4, 512);
    SDL_RWops* rw = SDL_RWFromConstMem(face->second.data(), static_cast<int>(face->second.size()));
    // The 1 hands `rw` to SDL_ttf, which closes it even when opening fails; closing it here would
    // free it twice.
    FontPtr font(rw ? TTF_OpenFontRW(rw, 1, px) : nullptr);
    if (!font) {
        error = "cannot open the font " + fonts.Where(file) + " (" + TTF_GetError() + ")";
        return false;
    }
    const std::string text = SanitizeTextForFont(label.text);
    // SDL_ttf reports an error for text of zero width, so an empty caption succeeds without
    // drawing.
    if (text.empty()) return true;
    const SDL_Color fill{Byte(label.color.r), Byte(label.color.g), Byte(label.color.b), Byte(label.color.a)};
    SurfacePtr glyphs(TTF_RenderUTF8_Blended(font.get(), text.c_str(), fill));
    if (!glyphs) {
        error = std::string("cannot set a caption (") + TTF_GetError() + ")";
        return false;
    }
    // Integer division: 36 px gives a rim of 2, while anything under 32 px gets 1.
    const int outline = label.outline ? std::max(1, px / 16) : 0;
    float left = label.x;
    if (label.anchor == PictureLabel::Anchor::Middle) left -= glyphs->w / 2.0f;
    if (label.anchor == PictureLabel::Anchor::End) left -= static_cast<float>(glyphs->w);
    // A blit needs the top edge, so the ascent is taken off the baseline: y 60 with an ascent of
    // 34 puts the top at 26.
    SDL_Rect at{static_cast<int>(std::lround(left)),
                static_cast<int>(std::lround(label.y)) - TTF_FontAscent(font.get()), glyphs->w, glyphs->h};
    if (outline > 0) {
        TTF_SetFontOutline(font.get(), outline);
        SurfacePtr rim(TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{20, 16, 40, fill.a}));
        TTF_SetFontOutline(font.get(), 0);
        if (rim) {
            // The rim reaches `outline` pixels past the glyphs on each side, hence the shift up
            // and left. It goes down before the fill, which would otherwise be covered; if it
            // cannot be rendered, the caption is drawn without it.
            SDL_Rect rimAt{at.x - outline, at.y - outline, rim->w, rim->h};
            SDL_BlitSurface(rim.get(), nullptr, target, &rimAt);
        }
    }
    SDL_BlitSurface(glyphs.get(), nullptr, target, &at);
    return true;
}

}  // namespace

bool WriteSvgPng(std::string_view svg, int width, int height, const std::vector<PictureLabel>& labels,
                 const Resources& fonts, const std::filesystem::path& png, std::string& error) {
    // At the upper limit the ARGB canvas alone takes 8192 x 8192 x 4 bytes, 256 MiB.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        error = "a picture must be between 1x1 and 8192x8192 pixels";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfacePtr raw;
    {
        [[maybe_unused]] ThirdPartyLeakScope scope;
        raw.reset(rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
    }
    // The SVG loader leaves its stream open, unlike the font call above, so it is closed here
    // whether or not loading worked.
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        error = std::string("the picture cannot be rasterised (") + IMG_GetError() + ")";
        return false;
    }
    SurfacePtr canvas(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!canvas) {
        error = std::string("the picture cannot be converted (") + SDL_GetError() + ")";
        return false;
    }
    {
        // Declared before `faces` and outliving each caption's font, so SDL_ttf stops only after
        // the fonts are closed, on the early returns too.
        TtfScope ttf;
        if (TTF_WasInit() == 0) {
            error = std::string("the fonts cannot be started (") + TTF_GetError() + ")";
            return false;
        }
        std::map<bool, std::string> faces;
        for (const PictureLabel& label : labels)
            if (!DrawLabel(canvas.get(), label, fonts, faces, error)) return false;
    }
    std::filesystem::path temp = png;
    // Appended to the whole name (chart.png.part), which keeps both files in one folder for the
    // rename.
    temp += ".part";
    if (IMG_SavePNG(canvas.get(), temp.string().c_str()) != 0) {
        error = "cannot write " + png.string() + " (" + IMG_GetError() + ")";
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, png, ec);
    if (ec) {
        error = "cannot write " + png.string() + " (" + ec.message() + ")";
        // This overwrites `ec`, so the message has to be built before it.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace vx
