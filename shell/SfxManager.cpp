/*
 * Plays the music and effects and keeps their levels in step with the two switches. Awake claims
 * the singleton and hooks this object into SaveGame and Toast, and OnDestroy releases all three
 * together. Start sets the music going, and CheckSFX then applies the switches. The switches are
 * plain flags: setting one is not heard until CheckSFX or a pause or play method runs.
 */
#include "shell/SfxManager.h"

#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/Toast.h"

SfxManager* SfxManager::SSfxManager = nullptr;

namespace {

void SetVolumeOf(vx::AudioSource* source, float volume) {
    if (source) source->SetVolume(volume);
}

}  // namespace

// The effects switch reaches only the sources listed here, so a new effect must be added and the
// array size raised. Unwired slots are null, which SetVolumeOf skips.
std::array<vx::AudioSource*, 15> SfxManager::effects() const {
    return {ButtonSound,      ButtonGoBack,    BoxSound,   CoinsSound,     GemsSound,
            PowerPointsSound, NewSkirmerSound, ToastSound, resulItemSound, UpgradeSkirmerSound,
            SkirmerVoice,     BurstSound,      TickSound,  FlyInSound,     LevelUpFlourish};
}

// Taking a member pointer rather than a source lets callers name a slot without touching a manager
// that may not exist.
void SfxManager::PlaySlot(vx::AudioSource* SfxManager::*slot, const char* slotName) {
    if (!SSfxManager) {
        GameLogError(std::string("SfxManager: no sound manager; ") + slotName + " is not played");
        return;
    }
    if (vx::AudioSource* source = SSfxManager->*slot)
        source->Play();
    else
        GameLogError(std::string("SfxManager: ") + slotName + " is not wired; nothing is played");
}

void SfxManager::Awake() {
    // The first live manager keeps the singleton; its OnDestroy frees it for the next scene's manager.
    if (SSfxManager) return;
    SSfxManager = this;
    SaveGame::soundSwitches = this;
    // The callback captures this, so it must not outlive the manager; OnDestroy clears it.
    Toast::popSound = [this] {
        if (ToastSound) ToastSound->Play();
    };
}

void SfxManager::FromRecord(save& record) {
    soundsEffectOff = record.soundsEffectOff;
    musicOff = record.musicOff;
}

void SfxManager::ToRecord(save& record) const {
    record.musicOff = musicOff;
    record.soundsEffectOff = soundsEffectOff;
}

void SfxManager::Start() {
    // Must come before CheckSFX, which can pause the music but never starts it.
    if (BackgroundMusic)
        BackgroundMusic->Play();
    else
        GameLogError("SfxManager: no BackgroundMusic is wired");
    CheckSFX();
}

void SfxManager::OnDestroy() {
    // A second manager that never claimed the singleton must not unhook the live one when it is
    // destroyed.
    if (SSfxManager != this) return;
    SSfxManager = nullptr;
    SaveGame::soundSwitches = nullptr;
    Toast::popSound = nullptr;
}

void SfxManager::CheckSFX() {
    if (BackgroundMusic) {
        if (musicOff)
            BackgroundMusic->Pause();
        else
            BackgroundMusic->SetVolume(1);  // not started here: only its level comes back
    }
    if (soundsEffectOff)
        pauseSoundsEffects();
    else
        playSoundsEffects();
}

void SfxManager::pauseSoundsEffects() {
    for (vx::AudioSource* source : effects()) SetVolumeOf(source, 0);
}

void SfxManager::playSoundsEffects() {
    for (vx::AudioSource* source : effects()) SetVolumeOf(source, 1);
}

// CheckSFX puts switched-on music back to full level, so the lowering to 0.3 has to follow it; the
// other way round it would be lost.
void SfxManager::boxSFX() {
    CheckSFX();
    SetVolumeOf(BackgroundMusic, musicOff ? 0.f : 0.3f);
}

void SfxManager::Play(vx::AudioSource* sound) {
    if (sound)
        sound->Play();
    else
        GameLogError("SfxManager.Play: no sound given");
}

// Leaves both switches as they are, so a later CheckSFX restores the effects only if theirs allows
// it.
void SfxManager::PauseAll() {
    pauseBackgroundMusic();
    pauseSoundsEffects();
}

void SfxManager::PlayAll() {
    playBackgroundMusic();
    playSoundsEffects();
}

void SfxManager::pauseBackgroundMusic() {
    if (BackgroundMusic) BackgroundMusic->Pause();
}

void SfxManager::playBackgroundMusic() {
    if (!BackgroundMusic) return;
    BackgroundMusic->Play();
    BackgroundMusic->SetVolume(1);
}

void SfxManager::HoldMusicForAdvert(bool hold) {
    if (hold) {
        // Music already switched off stays as it is; only music that was playing is held.
        if (heldForAdvert_ || !BackgroundMusic || BackgroundMusic->isPaused()) return;
        BackgroundMusic->Pause();
        // Set only when this call did the pausing, so music the player had paused is not started
        // when the advert ends.
        heldForAdvert_ = true;
        return;
    }
    if (!heldForAdvert_) return;
    // Cleared before the music is examined, so the hold ends even if the music was switched off
    // meanwhile.
    heldForAdvert_ = false;
    // Play carries the held music on from where it stopped, at the level it had.
    if (BackgroundMusic && !musicOff && BackgroundMusic->isPaused()) BackgroundMusic->Play();
}

void SfxManager::SkirmersVoice_play(const std::string& voice) {
    if (!SkirmerVoice) {
        GameLogError("SfxManager: no SkirmerVoice is wired; the voice " + vx::QuoteForLog(voice) +
                     " is not played");
        return;
    }
    // All voices share one source, so the clip has to be set before Play.
    SkirmerVoice->clip = voice;
    SkirmerVoice->Play();
}
