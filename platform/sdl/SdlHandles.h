#pragma once
// Owning handles for SDL objects, so that every texture, surface and font is freed exactly once.
//
// In this header: SdlTextureDeleter, SdlSurfaceDeleter, TtfFontDeleter.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace vx {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const {
        if (t) SDL_DestroyTexture(t);
    }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const {
        if (s) SDL_FreeSurface(s);
    }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* f) const {
        if (f) TTF_CloseFont(f);
    }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

}  // namespace vx
