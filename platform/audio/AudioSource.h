#pragma once
// An audio source on a scene object: a clip (a file name under content/sounds/), a volume (0..1) and a
// loop flag. Play starts the clip from the beginning, except on a paused sound, which it resumes;
// Pause holds it where it is and UnPause resumes it. The active AudioBackend makes the sound.
//
// In this header: AudioSource, AudioBackend.
#include <string>

#include "platform/scene/Component.h"

namespace vx {

class AudioSource : public Component {
public:
    ~AudioSource() override;  // tells the backend to forget this source

    std::string clip;  // e.g. "click.ogg"; empty: nothing to play
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; applies to a sound already playing
    void Play();              // from the start (stops the previous play of this source)
    void Pause();             // keeps the position; isPaused becomes true
    void UnPause();
    void Stop();
    bool isPlaying() const;  // sounding now (not paused, not stopped, not finished; the backend decides)
    bool isPaused() const { return paused_; }
    int playCount() const { return playCount_; }  // how many times Play ran

    // Backend bookkeeping: the mixer channel this source plays on (-1: none), and the backend's note
    // that a one-shot has run out.
    int channel = -1;
    void MarkFinished();
    // During Play: true when the play carries a paused sound on instead of starting it again.
    bool resuming() const { return resuming_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float volume_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    bool resuming_ = false;
    int playCount_ = 0;
};

// What makes the sound. The window and offscreen runs use SDL_mixer (on a dummy device where none
// exists); tests use the recorder.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& s) = 0;
    virtual void Pause(AudioSource& s) = 0;
    virtual void UnPause(AudioSource& s) = 0;
    virtual void Stop(AudioSource& s) = 0;
    virtual void SetVolume(AudioSource& s) = 0;
    virtual bool IsPlaying(const AudioSource& s) const = 0;
    virtual void Forget(AudioSource& s) = 0;  // the source is going away
    // The whole output holds while the application is paused; sources keep their own states.
    virtual void SetDevicePaused(bool /*paused*/) {}
};

// The backend in use (never null: a silent one when none is installed).
AudioBackend& Audio();
void SetAudioBackend(AudioBackend* backend);  // null restores the silent one

}  // namespace vx
