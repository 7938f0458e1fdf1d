#pragma once
// On the info panel, which opens over the collection: when it closes and the collection is still
// showing beneath it, the collection's own look (the BackgroundSetter on that panel) comes back, so the
// shared background never keeps the info panel's picture.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class SkirmerInfoLook : public vx::Component {
public:
    vx::GameObject* below = nullptr;  // the panel the info panel opens over (the inventory)

protected:
    void OnDisable() override;
};
