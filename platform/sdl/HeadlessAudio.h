#pragma once
// Sound for a run with no video at all: SDL started with no subsystem but audio, and the SDL_mixer
// backend on SDL's dummy device, so sources still play, pause and run out in time (silently) and
// scripts and dumps see the same states as in a window. Installs itself as the audio backend while it
// lives. If SDL cannot start, it says so in the log and the game runs without a backend.
//
// Lifetime: one at a time, never beside an SdlContext (both own SDL's start and end). The Log must
// outlive it.
#include <filesystem>
#include <memory>

namespace vx {

class Log;
class Resources;
class SdlMixerAudio;

class HeadlessAudio {
public:
    // Clips are read from `content` as sounds/<clip>; it must outlive the audio.
    HeadlessAudio(const Resources& content, Log& log);
    ~HeadlessAudio();
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    // Once a frame: notices one-shots that have finished.
    void Poll();
    bool running() const { return audio_ != nullptr; }

private:
    bool sdl_ = false;
    std::unique_ptr<SdlMixerAudio> audio_;
};

}  // namespace vx
