#pragma once
// Where the 1080x1920 canvas sits on the output: scaled uniformly to fit, centred, with letterbox bars
// on the two sides that are left over.
#include "platform/scene/Math.h"

namespace vx {

struct CanvasViewport {
    int outputWidth = 0;  // output pixels
    int outputHeight = 0;
    float scale = 0;    // output pixels per canvas unit (0 when the output has no area)
    float offsetX = 0;  // output pixel of the canvas's left edge
    float offsetY = 0;  // output pixel of the canvas's top edge

    static CanvasViewport Fit(int outputWidth, int outputHeight);

    bool empty() const { return !(scale > 0); }
    // Canvas units to output pixels, as an affine transform.
    Affine CanvasToOutput() const {
        return Affine::Translate(offsetX, offsetY) * Affine::Scale(scale, scale);
    }
    Vec2 ToOutput(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    // Output pixels to canvas units; false (out untouched) when the output has no area.
    bool ToCanvas(Vec2 output, Vec2& out) const;
    // The canvas in output pixels, rounded outwards to whole pixels and kept inside the output.
    void CanvasPixels(int& x, int& y, int& w, int& h) const;
    // True when a canvas point lies on the canvas (not on a letterbox bar).
    static bool OnCanvas(Vec2 canvas);
};

}  // namespace vx
