#pragma once
// In this header: Graphic, Image, RectMask, CanvasGroup, TapOverlay.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/tween/Fadable.h"

namespace vx {

// Something drawn on the canvas. A graphic with raycastTarget set can receive (and block) a tap.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

// A picture: an SVG sprite from content/sprites/<sprite>.svg, stretched over the object's rectangle
// (or fitted inside it with preserveAspect), tinted by `color`. An empty sprite draws a plain rectangle
// of `color` (a flat fill). A fade tween changes its colour's alpha.
class Image : public Graphic, public Fadable {
public:
    std::string sprite;
    bool preserveAspect = false;

    GameObject* fadedObject() const override { return gameObject(); }
    float fadeAlpha() const override { return color.a; }
    void SetFadeAlpha(float alpha) override { color.a = alpha; }
};

// Masks the drawing and the hit-testing of its descendants to its own rectangle (scroll viewports).
class RectMask : public Component {};

// The alpha of a whole subtree, and whether its buttons take taps. A fade tween changes its alpha.
class CanvasGroup : public Component, public Fadable {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    GameObject* fadedObject() const override { return gameObject(); }
    float fadeAlpha() const override { return alpha; }
    void SetFadeAlpha(float value) override { alpha = value; }

    // False when an enabled group on the object or on one of its ancestors is not interactable.
    static bool AllowsInteraction(const GameObject& obj);
};

// Marks a full-screen tappable overlay: Enter and Space tap the topmost active one.
class TapOverlay : public Component {};

}  // namespace vx
