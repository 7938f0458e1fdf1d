/*
 * Shows SDL's blocking error box with no parent window and turns its status code into a bool plus
 * message.
 */
#include "platform/sdl/MessageWindow.h"

#include <SDL2/SDL.h>

namespace vx {

bool ShowErrorWindow(const std::string& title, const std::string& text, std::string& error) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace vx
