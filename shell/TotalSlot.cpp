#include "shell/TotalSlot.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Motion.h"
#include "platform/tween/Tween.h"
#include "shell/SfxManager.h"

void TotalSlot::Start() {
    if (settled_) return;  // shown at once before its first frame
    if (vx::MotionReduced()) {
        // No pop-in: the tile stands at full size from its first frame; the tiles that come up in the
        // same frame share one result sound.
        static const vx::Scene* soundedIn = nullptr;
        static uint64_t soundedAt = 0;
        settled_ = sounded_ = true;
        rect().localScale = {1, 1, 1};
        if (soundedIn != &scene() || scene().frameCount() != soundedAt) {
            soundedIn = &scene();
            soundedAt = scene().frameCount();
            SfxManager::PlaySlot(&SfxManager::resulItemSound, "resulItemSound");
        }
        return;
    }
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
