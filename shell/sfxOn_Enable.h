#pragma once
// Plays a sound each time its object is shown (the sound is checked when the object first wakes).
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class sfxOn_Enable : public vx::Component {
public:
    vx::AudioSource* sound = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
};
