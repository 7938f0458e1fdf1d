#pragma once
// Memory budgets that follow the output: so many full screens of 32-bit pixels, between two bounds.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>

namespace vx {

// The bytes of `screens` full screens of the renderer's output (a part of one too), held between
// `least` and `most`; `most` when the output size cannot be had.
inline std::size_t ScreenBudget(SDL_Renderer* renderer, double screens, std::size_t least, std::size_t most) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return most;
    const double bytes = static_cast<double>(w) * static_cast<double>(h) * 4.0 * std::max(0.0, screens);
    if (!(bytes < static_cast<double>(most))) return std::max(least, most);
    return std::clamp(static_cast<std::size_t>(bytes), least, std::max(least, most));
}

}  // namespace vx
