#pragma once
// The one SDL context of the program: video, the window, the renderer, SDL_image and SDL_ttf, and
// through its caches every texture and font. Its lifetime encloses theirs: nothing is loaded before it
// exists and everything is freed before it goes. Only one context can live at a time.
#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/SdlHandles.h"

namespace vx {

class Log;
class Resources;
class SpriteCache;
class TextRenderer;

class SdlContext {
public:
    enum class Mode {
        Window,     // a resizable, high-DPI aware window with vsync
        Offscreen,  // SDL's offscreen video driver and a software renderer: no display needed
    };
    struct Options {
        Mode mode = Mode::Window;
        int width = 540;  // window size in screen points, or the offscreen output in pixels
        int height = 960;
        std::filesystem::path contentRoot = "content";  // holds sprites/ and fonts/
        // Where sprites and fonts are read from when given (a folder or an archive; it must outlive the
        // context); otherwise the folder contentRoot.
        const Resources* content = nullptr;
        std::string title = "VexaBox";
        bool vsync = true;
        // An accelerated renderer (OpenGL, else OpenGL ES 2) rather than drawing in software; no such
        // renderer is an error, not a quiet fall back to software.
        bool gpu = false;
    };

    // Null (with the reason in the log) when SDL cannot start: no display, no renderer, a second context.
    static std::unique_ptr<SdlContext> Create(const Options& options, Log& log);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    Mode mode() const { return mode_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SpriteCache& sprites() { return *sprites_; }
    TextRenderer& text() { return *text_; }
    // A 1x1 white texture: flat fills are drawn with it, tinted.
    SDL_Texture* white() const { return white_.get(); }
    Log& log() const { return log_; }
    const std::filesystem::path& contentRoot() const { return contentRoot_; }

    // The surface the software renderer draws into, for our own blending straight into it (flush the
    // renderer first: SDL batches its drawing). Null with a GPU renderer, or a target of a pixel format
    // our blender does not draw.
    SDL_Surface* SoftwareTarget() const;

    // True when what was drawn stays in the output from one frame to the next (the software renderer),
    // so a frame may redraw only what changed.
    bool KeepsPixels() const { return software_; }
    // The window was exposed, resized or restored: whatever it shows must be drawn whole next frame.
    void LosePixels() { pixelsLost_ = true; }
    // Whether pixels were lost since the last call.
    bool TakeLostPixels() {
        const bool lost = pixelsLost_;
        pixelsLost_ = false;
        return lost;
    }

    // The output in pixels (larger than the window on a high-DPI screen).
    void OutputSize(int& w, int& h) const;
    // The window in screen points (the coordinates of mouse events); the output size offscreen.
    void WindowSize(int& w, int& h) const;
    CanvasViewport Viewport() const;

    // The GPU lost what its textures held (SDL_RENDER_TARGETS_RESET) or its whole device
    // (SDL_RENDER_DEVICE_RESET): every texture is made again from its source (sprites from their
    // pictures, text from its fonts) as the next frame asks for it, and that frame is drawn whole.
    void LoseTextures();
    // Counts LoseTextures calls: a renderer keeping textures of its own lets go of them when it changes.
    int textureGeneration() const { return textureGeneration_; }

    // Shows what was drawn.
    void Present();
    // Writes what was drawn since the last Present as a PNG (call it before Present). False, with a
    // log line, when the pixels cannot be read or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& png);
    // Drawn over the picture before a screenshot reads it (what the system would show over the game,
    // such as a simulated on-screen keyboard); may be empty.
    std::function<void()> overScreenshot;
    // Switches between a window and the whole screen (nothing happens offscreen).
    void ToggleFullscreen();

private:
    SdlContext(Mode mode, std::filesystem::path contentRoot, const Resources* content, Log& log);
    bool Init(const Options& options);
    bool MakeWhite();
    // An accelerated renderer of SDL's OpenGL or OpenGL ES 2 drivers, whichever starts first.
    SDL_Renderer* CreateGpuRenderer(bool vsync);

    Mode mode_;
    std::filesystem::path contentRoot_;
    std::unique_ptr<Resources> ownContent_;  // the folder contentRoot, when no content was given
    const Resources* content_;
    Log& log_;
    bool videoStarted_ = false;
    bool ttfStarted_ = false;
    bool imgStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SurfacePtr target_;      // the software target when no window surface can be had offscreen
    bool software_ = false;  // the renderer draws in software into target_ or the window's surface
    bool pixelsLost_ = false;
    int textureGeneration_ = 0;
    TexturePtr white_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
};

}  // namespace vx
