/*
 * Pops a window in when it is enabled; Exit shrinks and fades it, then switches off the object
 * that holds it. Each enabling stamps the window with a rising number, which Topmost compares to
 * find the active window opened last. Opening and closing share two tween ids, and each stops the
 * other's motion before starting its own.
 */
#include "ui/WindowAnimation.h"

#include <vector>

#include "core/GameLog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

namespace {

// Shared by all windows. A window enabled again gets a new, higher stamp, so it counts as the
// topmost once more.
uint64_t gActivations = 0;

}  // namespace

WindowAnimation* WindowAnimation::Topmost(vx::GameObject& root) {
    std::vector<WindowAnimation*> open;
    root.GetAllInChildren<WindowAnimation>(open, /*includeInactive=*/false);
    // Stays null when no window is open, so callers must expect null.
    WindowAnimation* top = nullptr;
    for (WindowAnimation* w : open)
        if (w->isActiveAndEnabled() && (!top || w->order_ > top->order_)) top = w;
    return top;
}

void WindowAnimation::StopMotion() {
    vx::TweenManager& tweens = scene().tweens();
    tweens.Kill(zoom_);
    tweens.Kill(fade_);
    zoom_ = fade_ = 0;
}

void WindowAnimation::OnEnable() {
    // A window enabled again during its exit must drop the closing tweens, or their completion
    // would still switch the holder off.
    StopMotion();
    closing_ = false;
    order_ = ++gActivations;
    if (auto* group = gameObject()->Get<vx::CanvasGroup>())
        group->alpha = 1;
    else
        GameLogError("WindowAnimation on " + gameObject()->Path() +
                     ": no CanvasGroup; the window does not fade");
    rect().localScale = {0.8f, 0.8f, 0.8f};
    zoom_ = scene().tweens().Scale(gameObject(), {1, 1, 1}, 0.2f).SetEase(vx::Ease::OutBack).id();
}

void WindowAnimation::Exit() {
    // Starting over here would restart the shrink and put off the switch-off.
    if (closing_) return;  // already on its way out
    StopMotion();
    closing_ = true;
    vx::TweenManager& tweens = scene().tweens();
    if (auto* group = gameObject()->Get<vx::CanvasGroup>()) fade_ = tweens.Fade(group, 0, 0.1f).id();
    // The switch-off hangs on the scale tween because it runs even without a CanvasGroup and, at
    // 0.15 s, outlasts the 0.1 s fade.
    zoom_ = tweens.Scale(gameObject(), {0.8f, 0.8f, 0.8f}, 0.15f)
                .OnComplete([this] {
                    closing_ = false;
                    vx::GameObject* holder = gameObject()->parent();
                    if (!holder || holder == scene().root()) {
                        // A window at the top of the tree: switch off the window itself, never the scene.
                        GameLogError("WindowAnimation on " + gameObject()->Path() +
                                     ": no parent holds the window; the window itself is switched off");
                        holder = gameObject();
                    }
                    holder->SetActive(false);
                })
                .id();
}
