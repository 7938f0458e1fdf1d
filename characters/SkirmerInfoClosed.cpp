/*
 * Stamps the scene's current frame number whenever the component is disabled.
 */
#include "characters/SkirmerInfoClosed.h"

#include "platform/scene/Scene.h"

void SkirmerInfoClosed::OnDisable() {
    closedFrame_ = scene().frameCount();
}
