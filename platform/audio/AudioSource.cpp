#include "platform/audio/AudioSource.h"

#include <climits>
#include <cmath>

namespace vx {

namespace {

// Used when no backend is installed: plays nothing, so nothing is ever sounding.
class SilentAudio final : public AudioBackend {
public:
    void Play(AudioSource&) override {}
    void Pause(AudioSource&) override {}
    void UnPause(AudioSource&) override {}
    void Stop(AudioSource&) override {}
    void SetVolume(AudioSource&) override {}
    bool IsPlaying(const AudioSource&) const override { return false; }
    void Forget(AudioSource&) override {}
};

AudioBackend& Silent() {
    static SilentAudio silent;
    return silent;
}

AudioBackend*& Current() {
    static AudioBackend* current = nullptr;
    return current;
}

}  // namespace

AudioBackend& Audio() {
    AudioBackend* b = Current();
    return b != nullptr ? *b : Silent();
}

void SetAudioBackend(AudioBackend* backend) {
    Current() = backend;
}

AudioSource::~AudioSource() {
    // A source that never woke (its object was never active) gets no OnDestroy, yet it may have been
    // played: the backend must not keep it.
    Audio().Forget(*this);
}

void AudioSource::SetVolume(float v) {
    if (std::isnan(v) || v < 0) v = 0;
    if (v > 1) v = 1;
    volume_ = v;
    Audio().SetVolume(*this);
}

void AudioSource::Play() {
    if (playCount_ < INT_MAX) ++playCount_;
    // Playing a paused sound carries on from where it held (the music switched back on).
    resuming_ = playing_ && paused_;
    playing_ = true;
    paused_ = false;
    Audio().Play(*this);
    resuming_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    Audio().Pause(*this);
}

void AudioSource::UnPause() {
    paused_ = false;
    Audio().UnPause(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    Audio().Stop(*this);
}

bool AudioSource::isPlaying() const {
    return playing_ && !paused_ && Audio().IsPlaying(*this);
}

void AudioSource::MarkFinished() {
    playing_ = false;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    Audio().Forget(*this);
}

}  // namespace vx
