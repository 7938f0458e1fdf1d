#pragma once
// The look of a bonus button's gem badge, run by the Animator on the button's first child. While the
// bool "play" is off the rays behind the gem turn slowly and the badge breathes; when it goes on (the
// claim) the badge jumps, spins and vanishes in 0.6 s while the claimed mark pops in (OutBack), and
// both then rest in that final look: the same look the button takes at the next start.
#include "platform/ui/Animator.h"

namespace vx {
class GameObject;
}

class BonusClaimClip : public vx::AnimatorController {
public:
    static constexpr float kClaimSeconds = 0.6f;

    vx::GameObject* ray = nullptr;      // turns while idle
    vx::GameObject* badge = nullptr;    // breathes while idle, jumps away at the claim
    vx::GameObject* caption = nullptr;  // the "free" line: goes at the claim
    vx::GameObject* mark = nullptr;     // the claimed mark: hidden until the claim, then pops in

    void OnEnable(vx::Animator& animator) override;
    void Update(vx::Animator& animator, float dt) override;

    bool finished() const { return claimT_ >= kClaimSeconds; }

private:
    float idleT_ = 0;
    float claimT_ = 0;
};
