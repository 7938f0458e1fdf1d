#pragma once
// The phone's life-cycle events, taken in SDL's event filter as they arrive rather than at the next
// pump: the system may give no time after them (it may stop the game as soon as the filter returns), and
// on a phone they come from the system's own thread while the game's frame may be running. The handler
// is called on whatever thread delivers the event; it holds the frame lock itself. The events it handles
// never reach the event queue. One SdlLifeCycle at a time; it puts back the filter it found when it goes.
//
//   struct Game : vx::LifeCycleHandler { ... };
//   vx::SdlLifeCycle lifeCycle(game);  // while SDL video runs
//   vx::SdlLifeCycle::Send(vx::LifeCycleEvent::Background);  // as the system would (scripts, tests)
#include <SDL2/SDL.h>

#include <optional>
#include <string_view>

namespace vx {

enum class LifeCycleEvent { Background, Foreground, Terminate, LowMemory };

// "background", "foreground", "terminate", "lowmemory"; nothing for another word.
std::optional<LifeCycleEvent> LifeCycleEventNamed(std::string_view name);

class LifeCycleHandler {
public:
    virtual ~LifeCycleHandler() = default;
    // About to go to the background: pause and make what must last safe before returning; nothing is
    // drawn until OnForeground.
    virtual void OnBackground() = 0;
    virtual void OnForeground() = 0;
    // The system is ending the game: what is left of the quit steps, waiting on nothing.
    virtual void OnTerminate() = 0;
    // The system is short of memory: let go of whatever can be made again.
    virtual void OnLowMemory() = 0;
};

class SdlLifeCycle {
public:
    explicit SdlLifeCycle(LifeCycleHandler& handler);
    ~SdlLifeCycle();
    SdlLifeCycle(const SdlLifeCycle&) = delete;
    SdlLifeCycle& operator=(const SdlLifeCycle&) = delete;

    // Pushes the SDL event the system sends for `event` (it goes through the filter, as a real one does).
    // False when SDL refuses it.
    static bool Send(LifeCycleEvent event);
    // What the filter does with one event: true when it was a life-cycle event and was handled.
    bool Filter(const SDL_Event& e);

private:
    LifeCycleHandler& handler_;
    SDL_EventFilter previous_ = nullptr;  // the filter found at the start, still asked about other events
    void* previousData_ = nullptr;
};

}  // namespace vx
