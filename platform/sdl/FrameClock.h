#pragma once
// Real time between frames for a window run, from SDL's high-resolution counter. Needs no SDL
// subsystem, so it can be made before or after the context.
#include <cstdint>

namespace vx {

class FrameClock {
public:
    FrameClock();  // starts counting now

    // Seconds since the last Tick (or since the clock was made), at most `maxStep`: a frame held up by
    // a stall or a debugger does not throw the game forward by its whole length.
    float Tick(float maxStep = 0.1f);

    // Gives the processor back for about `ms` milliseconds (while paused nothing moves: do not spin).
    static void Sleep(int ms);

private:
    uint64_t last_ = 0;
};

}  // namespace vx
