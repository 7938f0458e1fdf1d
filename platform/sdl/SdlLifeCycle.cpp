/*
 * Sits in SDL's event filter for as long as the object lives and turns app life-cycle events into
 * direct calls on the handler. SDL calls FilterEvent, which passes the event to Filter; what
 * Filter handles is dropped, and the rest is put to the filter that was there before. Send pushes
 * such an event through the same path.
 */
#include "platform/sdl/SdlLifeCycle.h"

namespace vx {

namespace {

int SDLCALL FilterEvent(void* data, SDL_Event* e) {
    auto* self = static_cast<SdlLifeCycle*>(data);
    return self->Filter(*e) ? 0 : 1;  // a handled event is not queued
}

}  // namespace

std::optional<LifeCycleEvent> LifeCycleEventNamed(std::string_view name) {
    if (name == "background") return LifeCycleEvent::Background;
    if (name == "foreground") return LifeCycleEvent::Foreground;
    if (name == "terminate") return LifeCycleEvent::Terminate;
    if (name == "lowmemory") return LifeCycleEvent::LowMemory;
    return std::nullopt;
}

SdlLifeCycle::SdlLifeCycle(LifeCycleHandler& handler) : handler_(handler) {
    // Must be read before the next call replaces it. With no filter set, both fields stay null,
    // and the destructor then leaves SDL without one.
    if (SDL_GetEventFilter(&previous_, &previousData_) != SDL_TRUE) {
        previous_ = nullptr;
        previousData_ = nullptr;
    }
    SDL_SetEventFilter(FilterEvent, this);
}

SdlLifeCycle::~SdlLifeCycle() {
    SDL_SetEventFilter(previous_, previousData_);
}

bool SdlLifeCycle::Filter(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            handler_.OnBackground();
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            handler_.OnForeground();
            return true;
        case SDL_APP_TERMINATING:
            handler_.OnTerminate();
            return true;
        case SDL_APP_LOWMEMORY:
            handler_.OnLowMemory();
            return true;
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
            return true;  // the other half of each change: nothing more to do
        default:
            break;
    }
    // With no earlier filter to ask, the event goes on to the queue.
    if (!previous_) return false;
    // The earlier filter takes a non-const pointer, so it gets a copy; changes it makes do not
    // reach the queued event.
    SDL_Event copy = e;
    return previous_(previousData_, &copy) == 0;
}

bool SdlLifeCycle::Send(LifeCycleEvent event) {
    SDL_Event e{};
    // Of each background and foreground pair, the event sent is the one on which Filter calls the
    // handler.
    switch (event) {
        case LifeCycleEvent::Background:
            e.type = SDL_APP_WILLENTERBACKGROUND;
            break;
        case LifeCycleEvent::Foreground:
            e.type = SDL_APP_DIDENTERFOREGROUND;
            break;
        case LifeCycleEvent::Terminate:
            e.type = SDL_APP_TERMINATING;
            break;
        case LifeCycleEvent::LowMemory:
            e.type = SDL_APP_LOWMEMORY;
            break;
    }
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent runs the filter on this thread; a handled event "fails" to be queued (returns 0).
    return SDL_PushEvent(&e) >= 0;
}

}  // namespace vx
