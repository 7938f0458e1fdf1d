#include "characters/SkirmerInfoLook.h"

#include "platform/scene/Scene.h"
#include "ui/BackgroundSetter.h"

void SkirmerInfoLook::OnDisable() {
    if (!scene().live() || !below || !below->activeInHierarchy() || below->destroyPending()) return;
    if (auto* look = below->Get<BackgroundSetter>()) {
        // Switching the setter off and on applies its look again.
        look->SetEnabled(false);
        look->SetEnabled(true);
    }
}
