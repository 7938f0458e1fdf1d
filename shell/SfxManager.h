#pragma once
// The one sound manager: the background music, the fifteen effect sources, and the two switches.
// Effects are silenced by volume 0 (they still play, unheard) and restored by volume 1; the music is
// switched off by pausing it. While an advert covers the game the music holds where it is, and it carries
// on after the advert unless it is switched off. The first live manager keeps the singleton; while it
// holds it, it also plays the toast's sound (Toast::popSound) and keeps the two switches in the save
// record (SaveGame::soundSwitches).
#include <array>
#include <string>

#include "core/SavedProgress.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class SfxManager : public vx::Component, public SavedProgress {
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
    vx::AudioSource* resulItemSound = nullptr;
    vx::AudioSource* UpgradeSkirmerSound = nullptr;
    vx::AudioSource* SkirmerVoice = nullptr;
    // The opening's motion: the box bursting, the wallet ticking up, coins and gems flying to it.
    vx::AudioSource* BurstSound = nullptr;
    vx::AudioSource* TickSound = nullptr;
    vx::AudioSource* FlyInSound = nullptr;
    // The level-up's own flourish, played over the upgrade sound.
    vx::AudioSource* LevelUpFlourish = nullptr;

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
    // An advert began (true) or ended (false) over the game: the music pauses for it and resumes after,
    // unless the music switch is off by then. Ending without a beginning does nothing.
    void HoldMusicForAdvert(bool hold);
    bool musicHeldForAdvert() const { return heldForAdvert_; }

    // Plays one slot of the live manager (SSfxManager->*slot); `slotName` names it in the log line
    // written when there is no manager or the slot is not wired.
    static void PlaySlot(vx::AudioSource* SfxManager::*slot, const char* slotName);

    // The effects group, ButtonSound to FlyInSound, in declaration order (unwired slots are null).
    std::array<vx::AudioSource*, 15> effects() const;

    // The record's musicOff and soundsEffectOff (given to the live manager on the save controller's
    // first frame).
    void FromRecord(save& record) override;
    void ToRecord(save& record) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool heldForAdvert_ = false;
};
