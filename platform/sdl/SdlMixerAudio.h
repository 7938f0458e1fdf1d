#pragma once
// The sound of the window and offscreen runs: audio sources played through SDL_mixer.
//
// Lifetime: this object opens SDL's audio subsystem (SDL_InitSubSystem, which counts references) and
// the mixer device, and closes both again. Create it after SDL_Init and destroy it before SDL_Quit;
// every clip it loads is freed by its destructor, so it must outlive no SDL state and no source may
// expect it afterwards (it uninstalls itself if it is the backend in use). The Log must outlive it.
//
// Threads: SDL_mixer mixes on its own audio thread. Nothing here runs on that thread: no
// channel-finished callback is installed (it could not safely touch scene objects); instead Poll(),
// called once a frame on the main thread, notices one-shots that have run out.
//
// Music (a looping source) is streamed: its compressed bytes stay in memory and SDL_mixer decodes them
// as it plays, so the first frame never waits for a whole track to decode. One looping source streams
// at a time; another looping source while it plays is decoded whole, like an effect.
//
// With `dummyDevice` SDL's "dummy" audio driver is forced, so the mixer runs (and clips decode and
// "play" in time) on machines with no sound device, in headless runs and on CI. If the device cannot
// be opened, the backend logs why and stays silent.
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vx {

class Log;
class Resources;

class SdlMixerAudio final : public AudioBackend {
public:
    static constexpr int kChannels = 32;  // sources that can sound at the same time

    // Clips are read from `content` as sounds/<clip>; it must outlive the backend.
    SdlMixerAudio(const Resources& content, Log& log, bool dummyDevice = false);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // True when the mixer device is open (otherwise nothing ever plays).
    bool open() const { return open_; }
    // Releases the channels of one-shots that have finished and marks their sources finished.
    void Poll();

    void Play(AudioSource& s) override;
    void Pause(AudioSource& s) override;
    void UnPause(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void SetVolume(AudioSource& s) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Forget(AudioSource& s) override;
    void SetDevicePaused(bool paused) override;

private:
    Mix_Chunk* Chunk(const std::string& clip);  // null when it cannot be played (logged once)
    bool PlayMusic(AudioSource& s);             // false: stream it not (it is played as a chunk)
    bool OwnsMusic(const AudioSource& s) const { return musicOwner_ == &s && s.channel == kMusicChannel; }
    void ReleaseMusic();
    bool Owns(const AudioSource& s) const;  // s.channel is a channel this backend gave to s
    int FreeChannel();
    void Release(int channel);

    const Resources& content_;
    Log& log_;
    bool forcedDummy_ = false;
    bool sdlAudio_ = false;  // our reference on SDL's audio subsystem
    bool mixInit_ = false;
    bool open_ = false;
    bool warnedBusy_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by clip name; null: failed to load
    std::array<AudioSource*, kChannels> owners_{};
    static constexpr int kMusicChannel = kChannels;  // the channel number of the streamed source
    struct Stream {
        std::string bytes;  // the compressed file, read by the decoder as it plays
        Mix_Music* music = nullptr;
    };
    std::map<std::string, Stream> streams_;  // by clip name; music null: failed to load
    AudioSource* musicOwner_ = nullptr;
};

}  // namespace vx
