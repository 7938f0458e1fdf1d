#pragma once
// The toast's show-and-hide animation, run by the Animator on the toast object. On the trigger "Pop"
// the content grows in (scale 0.6 to 1 with OutBack, alpha 0 to 1, 0.25 s), stays for 2 s, then fades
// out (0.35 s) and rests at alpha 0. The toast object stays active all the while, so the next trigger
// acts at once; a trigger in any phase restarts the grow-in from the look the content has then.
//
// The content is the toast object's first child, or the toast object itself when it has no child.
// It must carry a CanvasGroup (its alpha is what fades); its scale is the RectTransform's local scale.
// The toast never takes taps: the clip keeps the group's blocksRaycasts off.
#include "platform/ui/Animator.h"

namespace vx {
class CanvasGroup;
class GameObject;
}  // namespace vx

class ToastPopClip : public vx::AnimatorController {
public:
    static constexpr float kStartScale = 0.6f;
    static constexpr float kGrowIn = 0.25f;
    static constexpr float kHold = 2.0f;
    static constexpr float kFadeOut = 0.35f;

    enum class Phase { Hidden, GrowIn, Hold, FadeOut };

    void OnEnable(vx::Animator& animator) override;
    void Update(vx::Animator& animator, float dt) override;

    Phase phase() const { return phase_; }
    // Seconds since the last "Pop".
    double elapsed() const { return t_; }

private:
    static vx::GameObject* Content(vx::Animator& animator);
    void Apply(vx::GameObject& content, vx::CanvasGroup* group);

    Phase phase_ = Phase::Hidden;
    double t_ = 0;
    float fromScale_ = kStartScale;
    float fromAlpha_ = 0;
    bool warnedNoGroup_ = false;
};
