/*
 * Keeps one shared keyboard height, limited on writing so that reads need no check; infinity
 * becomes 0, not full height.
 */
#include "platform/ui/ScreenKeyboard.h"

#include <algorithm>
#include <cmath>

namespace vx::ScreenKeyboard {

namespace {
float covered = 0;
}

float Covered() {
    return covered;
}

void SetCovered(float canvasUnits) {
    covered = std::isfinite(canvasUnits) ? std::clamp(canvasUnits, 0.0f, kCanvasHeight) : 0.0f;
}

}  // namespace vx::ScreenKeyboard
