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
    // Starts SDL text input while a text field has the focus and stops it otherwise, and tells SDL where
    // the field is (in window points), so that a phone's keyboard opens beside it, not over it.
    void SyncTextInput();
    // The rectangle last given to SDL for the focused field (empty before any).
    const SDL_Rect& textInputRect() const { return textRect_; }

    // Window points to canvas units through the letterbox viewport. False when the output has no area.
    static bool WindowToCanvas(Vec2 windowPoint, int windowW, int windowH, const CanvasViewport& viewport,
                               Vec2& out);

    bool paused() const { return paused_; }
    // The game went to the background (true) or came back (false), paused and resumed by the caller:
    // while it is away, the window getting the focus back does not resume it.
    void SetBackground(bool away) {
        background_ = away;
        paused_ = away;
    }

private:
    bool MapPoint(Vec2 windowPoint, Vec2& canvas) const;
    void Pause(std::vector<InputEvent>& out);
    void Resume(std::vector<InputEvent>& out);

    SdlContext& ctx_;
    bool paused_ = false;
    bool background_ = false;
    bool quitSent_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the one finger that acts as the pointer
    Vec2 lastPointer_{};
    SDL_Rect textRect_{0, 0, 0, 0};
};

}  // namespace vx
