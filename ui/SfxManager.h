/*
 * Gathers the audio sources, the two off flags and the calls that act on them in one component,
 * with a static pointer through which other code can reach it. The sources are plain pointers that
 * start null and are filled from outside the class.
 */
#pragma once
// The one sound manager: the background music, the eleven effect sources, and the two switches.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class SfxManager : public vx::Component {
public:
    static SfxManager* SSfxManager;

    vx::AudioSource* BackgroundMusic = nullptr;
    vx::AudioSource* ButtonSound = nullptr;
    vx::AudioSource* ButtonGoBack = nullptr;
    vx::AudioSource* BoxSound = nullptr;
    vx::AudioSource* CoinsSound = nullptr;
    vx::AudioSource* GemsSound = nullptr;
    vx::AudioSource* PowerPointsSound = nullptr;
    vx::AudioSource* NewSkirmerSound = nullptr;
    vx::AudioSource* ToastSound = nullptr;
    // TotalSlot refers to this field both by member pointer and by the string "resulItemSound", so
    // a rename has to change both places.
    vx::AudioSource* resulItemSound = nullptr;
    vx::AudioSource* UpgradeSkirmerSound = nullptr;
    vx::AudioSource* SkirmerVoice = nullptr;

    // Both flags are negative: false, the starting value, means not switched off.
    bool musicOff = false;
    bool soundsEffectOff = false;

    void CheckSFX();
    void pauseSoundsEffects();
    void playSoundsEffects();
    void boxSFX();
    void Play(vx::AudioSource* sound);
    void PauseAll();
    void PlayAll();
    void pauseBackgroundMusic();
    void playBackgroundMusic();
    void SkirmersVoice_play(const std::string& voice);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
