/*
 * Drops the tile to zero scale and leaves one delayed tween to restore it; with AnimationDelay 0.5
 * the sound comes at 0.5 s and full size at 0.6 s.
 */
#include "ui/TotalSlot.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "ui/SfxManager.h"

void TotalSlot::Start() {
    rect().localScale = {0, 0, 0};
    vx::Tweens(scene()).Scale(gameObject(), {1, 1, 1}, 0.1f).SetDelay(AnimationDelay).OnStart([] {
        SfxManager::PlaySlot(&SfxManager::resulItemSound, "resulItemSound");
    });
}
