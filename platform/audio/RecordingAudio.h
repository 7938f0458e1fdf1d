#pragma once
// The test backend: records every play, pause and volume change, and plays nothing. A played one-shot
// counts as playing until Finish() or Stop(); looping sources play until stopped.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace vx {

class RecordingAudio : public AudioBackend {
public:
    struct Entry {
        std::string source;  // the source's object name
        std::string action;  // "play", "pause", "unpause", "stop", "volume"
        std::string clip;
        float volume;
        bool resumed = false;  // a play that carried a paused sound on
    };
    RecordingAudio();            // installs itself as the backend
    ~RecordingAudio() override;  // restores the silent backend

    void Play(AudioSource& s) override;
    void Pause(AudioSource& s) override;
    void UnPause(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void SetVolume(AudioSource& s) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Forget(AudioSource& s) override;

    // The one-shot of this source has run out (the recorder never ends a sound by itself).
    void Finish(AudioSource& s);

    const std::vector<Entry>& entries() const { return entries_; }
    // Plays of one source (by object name), and the volume each was played at.
    int PlayCount(const std::string& source) const;
    std::vector<float> PlayVolumes(const std::string& source) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    std::vector<const AudioSource*> sounding_;
};

}  // namespace vx
