/*
 * Works out one uniform scale and two centring offsets from an output size, then uses them to map
 * points back to the canvas and to give the canvas's whole-pixel rectangle. An output without area
 * keeps scale 0, which the later calls test before using it.
 */
#include "platform/sdl/CanvasViewport.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Layout.h"

namespace vx {

CanvasViewport CanvasViewport::Fit(int outputWidth, int outputHeight) {
    CanvasViewport v;
    v.outputWidth = std::max(0, outputWidth);
    v.outputHeight = std::max(0, outputHeight);
    if (v.outputWidth == 0 || v.outputHeight == 0) return v;
    const float w = static_cast<float>(v.outputWidth), h = static_cast<float>(v.outputHeight);
    // The smaller ratio lets both sides fit: a 1920x1080 output gives min(1.78, 0.5625), so the
    // canvas is 607.5 pixels wide at offsetX 656.25.
    v.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    v.offsetX = (w - kCanvasWidth * v.scale) * 0.5f;
    v.offsetY = (h - kCanvasHeight * v.scale) * 0.5f;
    return v;
}

bool CanvasViewport::ToCanvas(Vec2 output, Vec2& out) const {
    if (empty() || !std::isfinite(output.x) || !std::isfinite(output.y)) return false;
    out = {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
    return true;
}

void CanvasViewport::CanvasPixels(int& x, int& y, int& w, int& h) const {
    if (empty()) {
        x = y = w = h = 0;
        return;
    }
    // The offsets are at most half the output and the canvas never exceeds it, so these fit an int.
    int x0 = static_cast<int>(std::floor(offsetX + 0.001f)),
        y0 = static_cast<int>(std::floor(offsetY + 0.001f));
    // The 0.001 keeps rounding noise from adding a pixel; edges at 656.25 and 1263.75 become 656
    // and 1264, 608 wide.
    int x1 = static_cast<int>(std::ceil(offsetX + kCanvasWidth * scale - 0.001f));
    int y1 = static_cast<int>(std::ceil(offsetY + kCanvasHeight * scale - 0.001f));
    x0 = std::clamp(x0, 0, outputWidth);
    y0 = std::clamp(y0, 0, outputHeight);
    x1 = std::clamp(x1, x0, outputWidth);
    y1 = std::clamp(y1, y0, outputHeight);
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
}

bool CanvasViewport::OnCanvas(Vec2 canvas) {
    return canvas.x >= 0 && canvas.y >= 0 && canvas.x < kCanvasWidth && canvas.y < kCanvasHeight;
}

}  // namespace vx
