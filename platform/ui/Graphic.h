#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace vx {

// Something drawn on the canvas. A graphic with raycastTarget set can receive (and block) a tap.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

// A picture: an SVG sprite from content/sprites/<sprite>.svg, stretched over the object's rectangle
// (or fitted inside it with preserveAspect), tinted by `color`. An empty sprite draws a plain rectangle
// of `color` (a flat fill).
class Image : public Graphic {
public:
    std::string sprite;
    bool preserveAspect = false;
};

// Masks the drawing and the hit-testing of its descendants to its own rectangle (scroll viewports).
class RectMask : public Component {};

// The alpha of a whole subtree, and whether its buttons take taps.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when an enabled group on the object or on one of its ancestors is not interactable.
    static bool AllowsInteraction(const GameObject& obj);
};

// Marks a full-screen tappable overlay: Enter and Space tap the topmost active one.
class TapOverlay : public Component {};

}  // namespace vx
