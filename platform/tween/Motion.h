#pragma once
// The player's "reduce motion" wish, for the whole program: while it is on, nothing on the screen
// moves, grows or turns between frames. The tween runner honours it for every tween (a move, scale or
// rotation lands on its end value at once, its callbacks at the next step; a fade lasts at most
// kReducedFadeSeconds); components that move things frame by frame ask MotionReduced() and show their
// final look instead. Off unless the game switches it on.
namespace vx {

inline constexpr float kReducedFadeSeconds = 0.15f;

bool MotionReduced();
void SetMotionReduced(bool reduced);

}  // namespace vx
