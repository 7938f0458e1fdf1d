#pragma once
// Window events to engine events: mouse and touch (in canvas units, through the letterbox), the wheel,
// the keys the game listens to, typed text while a field has the focus, pause and resume when the
// window loses or gets back the focus or is minimised and restored, and quit when it is closed.
// F11 switches full screen itself.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdl/CanvasViewport.h"

namespace vx {

class SdlContext;

class SdlInput {
public:
    explicit SdlInput(SdlContext& context);  // the context must outlive this

    // Takes every pending SDL event and posts what it means to the engine.
    void Pump(Engine& engine);
    // The same without an engine: the events that the pending SDL events mean.
    std::vector<InputEvent> Poll();
    // What one SDL event means (appended to `out`); public so that a test can feed events directly.
    void Handle(const SDL_Event& e, std::vector<InputEvent>& out);
    // Starts SDL text input while a text field has the focus and stops it otherwise.
    void SyncTextInput();

    // Window points to canvas units through the letterbox viewport. False when the output has no area.
    static bool WindowToCanvas(Vec2 windowPoint, int windowW, int windowH, const CanvasViewport& viewport,
                               Vec2& out);

    bool paused() const { return paused_; }

private:
    bool MapPoint(Vec2 windowPoint, Vec2& canvas) const;
    void Pause(std::vector<InputEvent>& out);
    void Resume(std::vector<InputEvent>& out);

    SdlContext& ctx_;
    bool paused_ = false;
    bool quitSent_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the one finger that acts as the pointer
    Vec2 lastPointer_{};
};

}  // namespace vx
