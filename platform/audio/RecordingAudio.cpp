/*
 * Keeps two records of what sources ask of it: a log of calls with the values at that moment,
 * which the counting methods read, and a list of the sources now sounding, which IsPlaying
 * searches. Play adds a source to the list; Stop, Forget and Finish take it off, while Pause
 * leaves it there.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace vx {

namespace {

std::string NameOf(const AudioSource& s) {
    return s.gameObject() != nullptr ? s.gameObject()->name() : "";
}

}  // namespace

RecordingAudio::RecordingAudio() {
    SetAudioBackend(this);
}

RecordingAudio::~RecordingAudio() {
    // A backend installed since then stays in place.
    if (&Audio() == this) SetAudioBackend(nullptr);
}

void RecordingAudio::Play(AudioSource& s) {
    entries_.push_back({NameOf(s), "play", s.clip, s.volume(), s.resuming()});
    if (std::find(sounding_.begin(), sounding_.end(), &s) == sounding_.end()) sounding_.push_back(&s);
}

void RecordingAudio::Pause(AudioSource& s) {
    entries_.push_back({NameOf(s), "pause", s.clip, s.volume()});
}

void RecordingAudio::UnPause(AudioSource& s) {
    entries_.push_back({NameOf(s), "unpause", s.clip, s.volume()});
}

void RecordingAudio::Stop(AudioSource& s) {
    entries_.push_back({NameOf(s), "stop", s.clip, s.volume()});
    std::erase(sounding_, &s);
}

void RecordingAudio::SetVolume(AudioSource& s) {
    entries_.push_back({NameOf(s), "volume", s.clip, s.volume()});
}

bool RecordingAudio::IsPlaying(const AudioSource& s) const {
    // A paused source is still listed, so its own flag decides.
    return !s.isPaused() && std::find(sounding_.begin(), sounding_.end(), &s) != sounding_.end();
}

void RecordingAudio::Forget(AudioSource& s) {
    // The list holds raw pointers, so a source must leave it before it dies; its log entries stay.
    std::erase(sounding_, &s);
}

void RecordingAudio::Finish(AudioSource& s) {
    if (s.loop) return;  // a loop never runs out
    if (std::find(sounding_.begin(), sounding_.end(), &s) == sounding_.end()) return;
    std::erase(sounding_, &s);
    s.MarkFinished();
}

// Sources whose objects share a name are counted together.
int RecordingAudio::PlayCount(const std::string& source) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.action == "play" && e.source == source;
    }));
}

std::vector<float> RecordingAudio::PlayVolumes(const std::string& source) const {
    std::vector<float> out;
    for (const Entry& e : entries_)
        if (e.action == "play" && e.source == source) out.push_back(e.volume);
    return out;
}

}  // namespace vx
