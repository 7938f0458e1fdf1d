/*
 * Brings up SDL video, a window or offscreen target, a renderer, SDL_ttf and SDL_image in that
 * order, then builds the sprite and text caches on top of them. Create is the way in: it makes an
 * empty context and runs Init, which may stop at a failed step, because the destructor checks what
 * was started and takes down just that, in reverse dependency order. Afterwards the object answers
 * questions about sizes and the drawing surface, presents frames, saves screenshots, and rebuilds
 * its textures when the GPU loses them.
 */
#include "platform/sdl/SdlContext.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>
#include <string>
#include <system_error>

#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace vx {

namespace {
bool gContextAlive = false;  // one context at a time: SDL's video state is process-wide
}

// Members are initialised in the order the header declares them. So contentRoot_ is already filled
// when FileResources takes it, and the parameter log is used there because log_ is bound last.
SdlContext::SdlContext(Mode mode, std::filesystem::path contentRoot, const Resources* content, Log& log)
    : mode_(mode),
      contentRoot_(std::move(contentRoot)),
      ownContent_(content ? nullptr : std::make_unique<FileResources>(contentRoot_, &log)),
      content_(content ? content : ownContent_.get()),
      log_(log) {}

std::unique_ptr<SdlContext> SdlContext::Create(const Options& options, Log& log) {
    if (gContextAlive) {
        log.Error("video: an SDL context already exists; a second one is not started");
        return nullptr;
    }
    std::unique_ptr<SdlContext> ctx(new SdlContext(options.mode, options.contentRoot, options.content, log));
    // Set before Init so that it pairs with the destructor, which clears it: a failed start leaves
    // the way open for another Create.
    gContextAlive = true;
    if (!ctx->Init(options)) return nullptr;  // the destructor undoes what was started
    return ctx;
}

bool SdlContext::Init(const Options& o) {
    // Each side falls back on its own: a request of 0x720 becomes 540x720.
    const int w = o.width > 0 ? o.width : 540;
    const int h = o.height > 0 ? o.height : 960;
    // SDL picks its driver when video first starts, so the hints below would come too late.
    // videoStarted_ is still false here, which keeps the destructor from shutting down video that
    // someone else started.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        log_.Error("video: SDL video is already running outside the context; not started twice");
        return false;
    }
    if (mode_ == Mode::Offscreen) {
        // Overrides SDL_VIDEODRIVER too: offscreen must never open a window on a display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // The window surface stays a plain surface (no attempt at a GPU framebuffer, which costs ~50 ms).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // Hints outlive a context. After an offscreen one in the same process, its override would
        // otherwise still be in force and no window would appear.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL_VIDEODRIVER or SDL's own choice
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger arrives as a finger, not also as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads the scale quality when a texture is created and the batching hint when a renderer
    // is, so both must be set before either exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_.Error(std::string("video: cannot start SDL video") +
                   (mode_ == Mode::Offscreen ? " with the offscreen driver" : " (is there a display?)") +
                   ": " + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (mode_ == Mode::Offscreen && (!driver || std::strcmp(driver, "offscreen") != 0)) {
        log_.Error(std::string("video: asked for the offscreen driver but SDL started ") +
                   (driver ? driver : "none"));
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: a window run would then play on,
    // unseen, for ever. Say so instead.
    if (mode_ == Mode::Window && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        log_.Error(std::string("video: no display to open a window on (SDL chose the ") + driver +
                   " driver)");
        return false;
    }
    SDL_StopTextInput();  // started only while a text field has the focus

    if (mode_ == Mode::Window) {
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log_.Error(std::string("video: cannot open the window: ") + SDL_GetError());
            return false;
        }
        renderer_ =
            o.gpu ? CreateGpuRenderer(o.vsync) : SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        // The window is never shown; it only gives the renderer something to draw on, and OpenGL
        // needs it made with its own flag. Vsync is off since there is no display to wait for.
        window_ = SDL_CreateWindow(o.title.c_str(), 0, 0, w, h,
                                   SDL_WINDOW_HIDDEN | (o.gpu ? SDL_WINDOW_OPENGL : 0));
        if (window_)
            renderer_ =
                o.gpu ? CreateGpuRenderer(false) : SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Covers both a failed window and a failed renderer, but only for software; with gpu set,
        // the null renderer is reported as an error below.
        if (!renderer_ && !o.gpu) {
            // No window surface: draw onto a surface of our own.
            if (window_) {
                // With window_ null, WindowSize reports the renderer's output size instead.
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
            target_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_.get());
        }
    }
    if (!renderer_) {
        log_.Error(std::string(o.gpu ? "video: cannot create a GPU renderer (OpenGL or OpenGL ES 2): "
                                     : "video: cannot create a renderer: ") +
                   SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (TTF_Init() != 0) {
        log_.Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    // IMG_Init returns the formats it has ready, hence the mask. Missing PNG support is logged but
    // does not stop the start.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log_.Error(std::string("video: SDL_image has no PNG support (") + IMG_GetError() +
                   "); screenshots will fail");
    imgStarted_ = true;

    if (!MakeWhite()) return false;

    sprites_ = std::make_unique<SpriteCache>(renderer_, *content_, log_);
    text_ = std::make_unique<TextRenderer>(renderer_, *content_, log_);

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Taken from the renderer SDL really made, not from the options; KeepsPixels and
    // SoftwareTarget depend on it.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    log_.Info(std::string("video: driver ") + (driver ? driver : "?") + ", renderer " +
              (info.name ? info.name : "?") + ", output " + std::to_string(ow) + "x" + std::to_string(oh));
    return true;
}

// Used by Init and again by LoseTextures. The old texture goes first, so after a failure white()
// is null rather than stale.
bool SdlContext::MakeWhite() {
    white_.reset();
    SurfacePtr px(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (px) {
        SDL_FillRect(px.get(), nullptr, 0xFFFFFFFFu);
        white_.reset(SDL_CreateTextureFromSurface(renderer_, px.get()));
    }
    if (!white_) {
        log_.Error(std::string("video: cannot create a texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    return true;
}

// The outer loop runs over names, so OpenGL is preferred whatever SDL's order: with opengles2 at
// index 1 and opengl at 2, index 2 is tried first.
SDL_Renderer* SdlContext::CreateGpuRenderer(bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    std::string tried;
    for (const char* wanted : {"opengl", "opengles2"}) {
        const int drivers = SDL_GetNumRenderDrivers();
        for (int i = 0; i < drivers; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name || std::strcmp(info.name, wanted) != 0)
                continue;
            if (SDL_Renderer* r = SDL_CreateRenderer(window_, i, flags)) return r;
            tried += std::string(tried.empty() ? "" : "; ") + wanted + ": " + SDL_GetError();
        }
    }
    // Puts the gathered reasons, such as "opengl: ...; opengles2: ...", where Init reads
    // SDL_GetError. The "%s" keeps percent signs in them from being taken as formats.
    SDL_SetError("%s", tried.empty() ? "SDL has neither driver" : tried.c_str());
    return nullptr;
}

// The renderer itself stays. Pointers from white() or the caches taken before this call must not
// be used after it.
void SdlContext::LoseTextures() {
    ++textureGeneration_;
    // What the caches made is let go of; their pictures and fonts are read again as they are asked for.
    if (text_) text_->Clear();
    if (sprites_) sprites_->Clear();
    if (!MakeWhite()) log_.Error("video: the white pixel could not be made again after the GPU reset");
    pixelsLost_ = true;
    log_.Info("video: the GPU's textures were lost; every texture is made again from its source");
}

// The resets are explicit because members are destroyed only after this body, when the renderer
// and SDL_ttf are already gone. target_ must outlast the renderer that draws into it.
SdlContext::~SdlContext() {
    // Textures and fonts first, then the renderer they belong to, then the libraries.
    text_.reset();
    sprites_.reset();
    white_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    target_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (imgStarted_) IMG_Quit();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gContextAlive = false;
}

// The window surface is asked for on each call because a resize makes the earlier one invalid;
// callers should not keep the pointer.
SDL_Surface* SdlContext::SoftwareTarget() const {
    if (!software_) return nullptr;
    SDL_Surface* s = target_ ? target_.get() : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
    return s && CanBlendInto(*s) ? s : nullptr;
}

// A failed query gives 0x0, never one side alone, so callers can test for an empty output.
void SdlContext::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

void SdlContext::WindowSize(int& w, int& h) const {
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        return;
    }
    OutputSize(w, h);
}

CanvasViewport SdlContext::Viewport() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    return CanvasViewport::Fit(w, h);
}

void SdlContext::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlContext::SaveScreenshot(const std::filesystem::path& png) {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) {
        log_.Error("screenshot " + png.string() + ": the output has no pixels");
        return false;
    }
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot) {
        log_.Error("screenshot " + png.string() + ": " + SDL_GetError());
        return false;
    }
    // A clip left by the last drawing would cut off what overScreenshot draws. It is not put back
    // afterwards.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (overScreenshot) overScreenshot();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        log_.Error("screenshot " + png.string() + ": cannot read the pixels (" + SDL_GetError() + ")");
        return false;
    }
    // The window surface may leave the alpha byte empty: a screenshot is opaque.
    auto* base = static_cast<uint8_t*>(shot->pixels);
    // Rows are stepped by pitch, in bytes, since a row may be padded beyond w * 4. The OR leaves
    // the colour alone: 0x00336699 becomes 0xFF336699.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * shot->pitch);
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    if (IMG_SavePNG(shot.get(), png.string().c_str()) != 0) {
        log_.Error("screenshot " + png.string() + ": cannot write the PNG (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

void SdlContext::ToggleFullscreen() {
    if (!window_ || mode_ != Mode::Window) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so the test holds for
    // either kind of full screen and the toggle then returns to a window.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log_.Error(std::string("video: cannot switch full screen: ") + SDL_GetError());
}

}  // namespace vx
