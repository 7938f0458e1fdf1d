#pragma once
// Plays a sound each time its object is shown.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class sfxOn_Enable : public vx::Component {
public:
    vx::AudioSource* sound = nullptr;

protected:
    void OnEnable() override;
};
