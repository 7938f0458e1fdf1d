/*
 * Zooms a pop-up window in when it is activated, and on Exit fades and shrinks it before switching
 * it off. Each activation takes a number from one shared counter, and Topmost compares these
 * numbers to find the window opened last. Both directions keep their tweens in zoom_ and fade_,
 * which StopMotion kills before new ones start.
 */
#include "shell/WindowAnimation.h"

#include <vector>

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Graphic.h"

namespace {

uint64_t gActivations = 0;

}  // namespace

WindowAnimation* WindowAnimation::Topmost(vx::GameObject& root) {
    std::vector<WindowAnimation*> open;
    root.GetAllInChildren<WindowAnimation>(open, /*includeInactive=*/false);
    WindowAnimation* top = nullptr;
    // A window in its closing motion is still active, so it can be returned here until its holder
    // is switched off.
    for (WindowAnimation* w : open)
        if (w->isActiveAndEnabled() && (!top || w->order_ > top->order_)) top = w;
    return top;
}

void WindowAnimation::StopMotion() {
    vx::TweenManager& tweens = vx::Tweens(scene());
    tweens.Kill(zoom_);
    tweens.Kill(fade_);
    zoom_ = fade_ = 0;
}

void WindowAnimation::Awake() {
    group_ = gameObject()->Get<vx::CanvasGroup>();
    vx::GameObject* parent = gameObject()->parent();
    // A window at the top of the tree has no holder: it switches itself off, never the scene.
    holder_ = parent && parent != scene().root() ? parent : nullptr;
    CheckWiring(*this, "WindowAnimation",
                {{group_, "CanvasGroup on its object (the window does not fade)"},
                 {holder_, "parent holding the window (the window alone is switched off)"}});
}

void WindowAnimation::OnEnable() {
    StopMotion();
    closing_ = false;
    // Reopening a window takes a new number: if A got 1 and B got 2, showing A again gives it 3
    // and puts it on top.
    order_ = ++gActivations;
    if (group_) group_->alpha = 1;
    rect().localScale = {0.8f, 0.8f, 0.8f};
    zoom_ = vx::Tweens(scene()).Scale(gameObject(), {1, 1, 1}, 0.2f).SetEase(vx::Ease::OutBack).id();
}

void WindowAnimation::Exit() {
    if (closing_) return;  // already on its way out
    StopMotion();
    closing_ = true;
    vx::TweenManager& tweens = vx::Tweens(scene());
    if (group_) fade_ = tweens.Fade(group_, 0, 0.1f).id();
    // With motion reduced, a plain delay as long as the fade takes the place of the zoom, so the
    // switch-off below still has a tween to end.
    vx::Tween& out = vx::MotionReduced() ? tweens.Delay(gameObject(), 0.1f)
                                         : tweens.Scale(gameObject(), {0.8f, 0.8f, 0.8f}, 0.15f);
    zoom_ = out.OnComplete([this] {
                   closing_ = false;
                   (holder_ ? holder_ : gameObject())->SetActive(false);
               })
                .id();
}
