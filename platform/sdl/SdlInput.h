#pragma once
// Window events to engine events: mouse and touch (in canvas units, through the letterbox), the wheel,
// the keys the game listens to, typed text while a field has the focus, pause and resume when the
// window loses or gets back the focus or is minimised and restored, and quit when it is closed.
// F11 switches full screen itself. What the on-screen keyboard covers goes to vx::ScreenKeyboard.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

    // The system's word on the on-screen keyboard: it covers the bottom `pixels` output pixels of the
    // window (0: none shows). SDL2 reports no height, so on a phone the activity measures its visible
    // frame and tells it here (docs/android.md); a desktop has no such keyboard and never calls it.
    void SetKeyboardCover(int pixels) { systemKeyboard_ = std::max(0, pixels); }
    // A simulated keyboard `pixels` high (0: none) that opens while a field has the focus and closes
    // with it, as a phone's does: for scripts and tests.
    void SimulateKeyboard(int pixels) { simulatedKeyboard_ = std::max(0, pixels); }
    // Draws the simulated keyboard while it shows, over the output as a phone draws its own (plain
    // rows of keys), so that a screenshot shows what it covers; false when none shows. The next frame
    // must then be drawn whole.
    bool DrawSimulatedKeyboard();
    // What the keyboard covers of the canvas now, in canvas units from its bottom edge (also given to
    // vx::ScreenKeyboard by SyncTextInput).
    float KeyboardCoversCanvas() const;

    // For automation: pushes onto SDL's queue what a phone's system sends for an input event, so it
    // reaches the game through Handle as a player's would: a pointer as a finger (normalised window
    // coordinates) preceded by the mouse event SDL makes from a finger (SDL_TOUCH_MOUSEID), text as the
    // on-screen keyboard's text input, Escape as the back key. False with a message for what a phone
    // cannot send (another key, a wheel, text while no field has the focus).
    bool PushAsTouch(const InputEvent& e, std::string& error);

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
    int systemKeyboard_ = 0;     // output pixels, as the system reports
    int simulatedKeyboard_ = 0;  // output pixels while text input runs
    Vec2 lastTouch_{};           // the last finger pushed, normalised
};

}  // namespace vx
