#include "platform/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace vx {

namespace {

// A sound file larger than this is refused (the longest, the music, is well under a megabyte).
constexpr std::size_t kMaxClipBytes = std::size_t{32} << 20;

int MixerVolume(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// A clip name is a file under the sounds folder: relative, and never climbing out of it.
bool SafeClipName(const std::string& clip) {
    const std::filesystem::path p(clip);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

SdlMixerAudio::SdlMixerAudio(const Resources& content, Log& log, bool dummyDevice)
    : content_(content), log_(log) {
    const bool audioWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (dummyDevice) {
        if (audioWasUp) {
            const char* driver = SDL_GetCurrentAudioDriver();
            log_.Info(std::string("audio: SDL audio already running on driver ") +
                      (driver ? driver : "(none)") + "; the dummy device is not forced");
        } else {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            forcedDummy_ = true;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Error(std::string("audio: cannot start SDL audio, playing nothing: ") + SDL_GetError());
        return;
    }
    sdlAudio_ = true;
    // Decoders load on demand; OGG is what the game's sounds are. A missing decoder shows up as a clip
    // that fails to load, with its own log line.
    mixInit_ = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log_.Info(std::string("audio: no OGG decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Error(std::string("audio: cannot open the audio device, playing nothing: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    log_.Info(std::string("audio: mixer open on driver ") + (driver ? driver : "(none)"));
}

SdlMixerAudio::~SdlMixerAudio() {
    if (&Audio() == this) SetAudioBackend(nullptr);
    if (open_) Mix_HaltChannel(-1);
    for (AudioSource*& owner : owners_) {
        if (owner != nullptr) owner->channel = -1;
        owner = nullptr;
    }
    if (open_) Mix_HaltMusic();
    ReleaseMusic();
    for (auto& [name, stream] : streams_)
        if (stream.music != nullptr) Mix_FreeMusic(stream.music);
    streams_.clear();
    // Chunks are freed while the device is still open and after every channel has stopped using them.
    for (auto& [name, chunk] : chunks_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunks_.clear();
    if (open_) Mix_CloseAudio();
    if (mixInit_) Mix_Quit();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (forcedDummy_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

Mix_Chunk* SdlMixerAudio::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!SafeClipName(clip)) {
        log_.Error("audio: clip " + QuoteForLog(clip) + " is not a file name under the sounds folder");
    } else {
        // Read through the regular-file check first: a clip that is a pipe or a device (say /dev/zero)
        // would block the game or fill its memory if the decoder read it.
        const std::string file = "sounds/" + clip;
        std::string error;
        const std::optional<std::string> bytes = content_.Read(file, kMaxClipBytes, error);
        if (!bytes && error.empty()) error = "no such file";
        SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
        if (rw != nullptr) {
            chunk = Mix_LoadWAV_RW(rw, 1);  // decodes the whole clip: the bytes may go afterwards
            if (chunk == nullptr) error = Mix_GetError();
        } else if (bytes) {
            error = SDL_GetError();
        }
        if (chunk == nullptr)
            log_.Error("audio: cannot load clip " + QuoteForLog(clip) + " from " +
                       QuoteForLog(content_.Where(file), 300) + ": " + error);
    }
    chunks_.emplace(clip, chunk);  // a failure is remembered: one log line per clip
    return chunk;
}

void SdlMixerAudio::ReleaseMusic() {
    if (musicOwner_ != nullptr && musicOwner_->channel == kMusicChannel) musicOwner_->channel = -1;
    musicOwner_ = nullptr;
}

bool SdlMixerAudio::PlayMusic(AudioSource& s) {
    if (!s.loop || s.clip.empty() || !SafeClipName(s.clip)) return false;
    if (musicOwner_ != nullptr && musicOwner_ != &s) return false;  // the stream is taken
    auto it = streams_.find(s.clip);
    if (it == streams_.end()) {
        Stream stream;
        const std::string file = "sounds/" + s.clip;
        std::string error;
        std::optional<std::string> bytes = content_.Read(file, kMaxClipBytes, error);
        if (!bytes && error.empty()) error = "no such file";
        if (bytes) {
            stream.bytes = std::move(*bytes);
            SDL_RWops* rw = SDL_RWFromConstMem(stream.bytes.data(), static_cast<int>(stream.bytes.size()));
            stream.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
            if (stream.music == nullptr) error = Mix_GetError();
        }
        if (stream.music == nullptr) {
            log_.Error("audio: cannot load clip " + QuoteForLog(s.clip) + " from " +
                       QuoteForLog(content_.Where(file), 300) + ": " + error);
            stream.bytes.clear();
        }
        it = streams_.emplace(s.clip, std::move(stream)).first;
    }
    if (it->second.music == nullptr) return true;  // reported once; nothing plays, as for a bad chunk
    musicOwner_ = &s;
    s.channel = kMusicChannel;
    Mix_VolumeMusic(MixerVolume(s.volume()));
    if (Mix_PlayMusic(it->second.music, -1) != 0) {
        log_.Error("audio: cannot play clip " + QuoteForLog(s.clip) + ": " + Mix_GetError());
        ReleaseMusic();
    }
    return true;
}

bool SdlMixerAudio::Owns(const AudioSource& s) const {
    return s.channel >= 0 && s.channel < kChannels && owners_[static_cast<size_t>(s.channel)] == &s;
}

void SdlMixerAudio::Release(int channel) {
    AudioSource*& owner = owners_[static_cast<size_t>(channel)];
    if (owner != nullptr && owner->channel == channel) owner->channel = -1;
    owner = nullptr;
}

int SdlMixerAudio::FreeChannel() {
    for (int i = 0; i < kChannels; ++i)
        if (owners_[static_cast<size_t>(i)] == nullptr) return i;
    // Every channel has an owner: take one whose sound has run out.
    for (int i = 0; i < kChannels; ++i) {
        if (Mix_Playing(i) == 0) {
            owners_[static_cast<size_t>(i)]->MarkFinished();
            Release(i);
            return i;
        }
    }
    return -1;
}

void SdlMixerAudio::Poll() {
    // The streamed track loops for ever, so it is not asked after here: asking takes the mixer's lock,
    // which the audio thread holds while it decodes, and would make frames wait for it.
    if (!open_) return;
    for (int i = 0; i < kChannels; ++i) {
        AudioSource* owner = owners_[static_cast<size_t>(i)];
        if (owner == nullptr || Mix_Playing(i) != 0) continue;
        Release(i);
        owner->MarkFinished();
    }
}

void SdlMixerAudio::Play(AudioSource& s) {
    if (!open_) return;
    if (OwnsMusic(s)) {
        if (s.resuming() && Mix_PausedMusic() != 0) {
            Mix_ResumeMusic();  // a paused track carries on
            return;
        }
        Mix_HaltMusic();  // Play starts afresh
        ReleaseMusic();
    }
    if (!Owns(s) && PlayMusic(s)) return;
    int ch = -1;
    if (Owns(s)) {
        ch = s.channel;
        if (s.resuming() && Mix_Paused(ch) != 0) {
            Mix_Resume(ch);  // a paused sound carries on
            return;
        }
        Mix_HaltChannel(ch);  // Play starts afresh
    }
    if (s.clip.empty()) {
        if (ch >= 0) Release(ch);
        return;
    }
    Mix_Chunk* chunk = Chunk(s.clip);
    if (chunk == nullptr) {
        if (ch >= 0) Release(ch);
        return;
    }
    if (ch < 0) ch = FreeChannel();
    if (ch < 0) {
        if (!warnedBusy_) log_.Error("audio: all mixer channels are busy; a sound was dropped");
        warnedBusy_ = true;
        return;
    }
    owners_[static_cast<size_t>(ch)] = &s;
    s.channel = ch;
    Mix_Volume(ch, MixerVolume(s.volume()));
    if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) {
        log_.Error("audio: cannot play clip " + QuoteForLog(s.clip) + ": " + Mix_GetError());
        Release(ch);
    }
}

void SdlMixerAudio::Pause(AudioSource& s) {
    if (open_ && OwnsMusic(s)) Mix_PauseMusic();
    if (open_ && Owns(s)) Mix_Pause(s.channel);
}

void SdlMixerAudio::UnPause(AudioSource& s) {
    if (open_ && OwnsMusic(s)) Mix_ResumeMusic();
    if (open_ && Owns(s)) Mix_Resume(s.channel);
}

void SdlMixerAudio::Stop(AudioSource& s) {
    if (open_ && OwnsMusic(s)) {
        Mix_HaltMusic();
        ReleaseMusic();
        return;
    }
    if (!open_ || !Owns(s)) return;
    const int ch = s.channel;
    Mix_HaltChannel(ch);
    Release(ch);
}

void SdlMixerAudio::SetVolume(AudioSource& s) {
    if (open_ && OwnsMusic(s)) Mix_VolumeMusic(MixerVolume(s.volume()));
    if (open_ && Owns(s)) Mix_Volume(s.channel, MixerVolume(s.volume()));
}

bool SdlMixerAudio::IsPlaying(const AudioSource& s) const {
    if (OwnsMusic(s)) return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    return open_ && Owns(s) && Mix_Playing(s.channel) != 0 && Mix_Paused(s.channel) == 0;
}

void SdlMixerAudio::Forget(AudioSource& s) {
    if (musicOwner_ == &s) {
        if (open_) Mix_HaltMusic();
        ReleaseMusic();
    }
    // By the table, not by s.channel alone: the field is public and may have been changed.
    for (int i = 0; i < kChannels; ++i) {
        if (owners_[static_cast<size_t>(i)] != &s) continue;
        if (open_) Mix_HaltChannel(i);
        Release(i);
    }
}

void SdlMixerAudio::SetDevicePaused(bool paused) {
    // Mix_OpenAudio opened SDL's default (legacy) device, which SDL_PauseAudio holds and releases.
    if (open_) SDL_PauseAudio(paused ? 1 : 0);
}

}  // namespace vx
