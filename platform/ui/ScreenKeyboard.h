#pragma once
// The on-screen keyboard as the game sees it: how much of the canvas it covers, from the canvas's bottom
// edge up, in canvas units (0 while none shows). The front end feeds it from what the system reports
// (platform/sdl's SdlInput, every frame); a screen with a text field reads it and moves the field up
// above the keyboard (shell/Login). A desktop has no on-screen keyboard, so there it stays 0 unless a
// script simulates one.
#include "platform/ui/Layout.h"  // kCanvasHeight

namespace vx::ScreenKeyboard {

// Canvas units covered from the canvas's bottom edge: 0 to kCanvasHeight.
float Covered();
// The canvas row where the keyboard starts (kCanvasHeight when none shows).
inline float Top() {
    return kCanvasHeight - Covered();
}
// Held to 0..kCanvasHeight; a value that is not a number is 0.
void SetCovered(float canvasUnits);

}  // namespace vx::ScreenKeyboard
