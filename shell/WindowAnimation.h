#pragma once
// The zoom of a pop-up window. Its object carries a CanvasGroup; its parent object holds the whole
// window (the dimmed backdrop and this frame).
//   On activation: alpha 1, scale 0.8, then scale to 1 over 0.2 s (OutBack).
//   Exit(): alpha to 0 over 0.1 s and scale to 0.8 over 0.15 s; then the parent is switched off.
// While motion is reduced the window stands at full size throughout: it appears in place and its exit
// is the fade alone.
// The group and the holder are checked when the window first wakes: without a group it does not fade,
// and a window at the top of the tree (no holder) switches only itself off, never the scene.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace vx {
class CanvasGroup;
class GameObject;
}  // namespace vx

class WindowAnimation : public vx::Component {
public:
    void Exit();

    // True from Exit() until the window is switched off (or opened again).
    bool closing() const { return closing_; }
    // Orders open windows: a larger number was activated later.
    uint64_t activationOrder() const { return order_; }
    // The open window activated last in the running scene, or null.
    static WindowAnimation* Topmost(vx::GameObject& root);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StopMotion();
    vx::CanvasGroup* group_ = nullptr;
    vx::GameObject* holder_ = nullptr;
    bool closing_ = false;
    uint64_t order_ = 0;
    vx::TweenId zoom_ = 0, fade_ = 0;
};
