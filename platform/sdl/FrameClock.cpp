/*
 * Measures the seconds between ticks with SDL's performance counter and caps each step.
 */
#include "platform/sdl/FrameClock.h"

#include <SDL2/SDL.h>

namespace vx {

FrameClock::FrameClock() : last_(SDL_GetPerformanceCounter()) {}

float FrameClock::Tick(float maxStep) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Moved on before the cap, so a stall's excess is dropped: 0.5 s returns 0.1 by default.
    last_ = now;
    if (!(dt >= 0)) return 0;
    return static_cast<float>(dt > maxStep ? maxStep : dt);
}

void FrameClock::Sleep(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace vx
