#pragma once
// Placement of a scene object on the canvas. Units are canvas reference units (1080x1920 portrait);
// x grows to the right and y grows DOWNWARDS. Anchors and pivot are fractions of the parent rectangle,
// (0,0) being its top-left corner.
#include "platform/scene/Math.h"

namespace vx {

class RectTransform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
    Vec2 sizeDelta{100, 100};     // size beyond the anchor rectangle (the size itself for point anchors)
    Vec3 localScale{1, 1, 1};
    Vec3 localEuler{0, 0, 0};  // degrees; only z turns a 2D picture

    // Convenience setters for authoring.
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        pivot = {0.5f, 0.5f};
        sizeDelta = {-(left + right), -(top + bottom)};
        anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    }
    // Places a fixed-size rectangle with anchor, pivot and offset in one call.
    void Place(Vec2 anchor, Vec2 pivotFrac, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        pivot = pivotFrac;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // The local position of the object: its anchored position (z is ignored by a flat canvas).
    Vec3 localPosition() const { return {anchoredPosition.x, anchoredPosition.y, 0}; }
    void SetLocalPosition(Vec3 p) { anchoredPosition = {p.x, p.y}; }

    // Filled by the layout pass (platform/ui/Layout): the object's rectangle in the frame of its parent
    // (in canvas units when nothing above it is scaled or turned), and the transform from that frame to
    // canvas coordinates, including the object's own and every ancestor's scale and rotation around
    // their pivots. A positive z angle turns clockwise on screen (y grows downwards).
    Rect localRect;
    Affine toCanvas;
    // Canvas-space bounds of the (possibly rotated or scaled) rectangle; used by hit-testing and scripts.
    Rect canvasBounds;
    Vec2 Size() const { return {localRect.w, localRect.h}; }
};

}  // namespace vx
