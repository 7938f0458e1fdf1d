#include "shell/TotalSlot.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "shell/SfxManager.h"

void TotalSlot::Start() {
    if (settled_) return;  // shown at once before its first frame
    rect().localScale = {0, 0, 0};
    tween_ = vx::Tweens(scene())
                 .Scale(gameObject(), {1, 1, 1}, 0.1f)
                 .SetDelay(AnimationDelay)
                 .OnStart([this] {
                     sounded_ = true;
                     SfxManager::PlaySlot(&SfxManager::resulItemSound, "resulItemSound");
                 })
                 .OnComplete([this] {
                     settled_ = true;
                     tween_ = 0;
                 })
                 .id();
}

bool TotalSlot::ShowNow() {
    if (settled_) return false;
    settled_ = true;
    if (tween_) vx::Tweens(scene()).Kill(tween_);
    tween_ = 0;
    rect().localScale = {1, 1, 1};
    const bool unheard = !sounded_;
    sounded_ = true;
    return unheard;
}
