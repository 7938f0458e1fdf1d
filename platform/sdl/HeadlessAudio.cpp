/*
 * Starts SDL without subsystems, then builds the mixer backend and registers it; teardown undoes
 * these steps in reverse.
 */
#include "platform/sdl/HeadlessAudio.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/sdl/SdlMixerAudio.h"
#include "platform/services/Log.h"

namespace vx {

HeadlessAudio::HeadlessAudio(const Resources& content, Log& log) {
    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        log.Error(std::string("audio: SDL cannot start (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    // Set only once SDL_Init succeeds, so the destructor skips SDL_Quit after a failed start.
    sdl_ = true;
    audio_ = std::make_unique<SdlMixerAudio>(content, log, true);
    SetAudioBackend(audio_.get());
}

HeadlessAudio::~HeadlessAudio() {
    // Unregistered first, so the registered pointer never outlives the backend.
    SetAudioBackend(nullptr);
    audio_.reset();  // before SDL goes
    if (sdl_) SDL_Quit();
}

void HeadlessAudio::Poll() {
    if (audio_) audio_->Poll();
}

}  // namespace vx
