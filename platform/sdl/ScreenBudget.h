#pragma once
// Memory budgets that follow the output: so many full screens of 32-bit pixels, between two bounds.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>

namespace vx {

// The bytes of `screens` full screens of the renderer's output, held between `least` and `most`; `most`
// when the output size cannot be had.
inline std::size_t ScreenBudget(SDL_Renderer* renderer, std::size_t screens, std::size_t least,
                                std::size_t most) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return most;
    const std::size_t screen = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    return std::clamp(screen * screens, least, most);
}

}  // namespace vx
