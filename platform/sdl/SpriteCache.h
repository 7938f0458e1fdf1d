#pragma once
// Textures of SVG sprites (content/sprites/<name>.svg), rasterised at the exact pixel size they are
// drawn at so that they stay sharp at any window size. Textures are kept in a least-recently-used cache
// keyed by name, size and look (normal or desaturated). A sprite that is missing or cannot be
// rasterised is reported once and then draws nothing.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/scene/Math.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SvgDiskCache.h"

namespace vx {

class Log;

class SpriteCache {
public:
    static constexpr int kMaxSide = 4096;  // larger requests are scaled down to this
    static constexpr std::size_t kMaxTextures = 256;
    static constexpr std::size_t kMaxBytes = 384u << 20;  // texture memory kept at most
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxPixelBytes = 48u << 20;  // pixels kept for turned pictures
    // A sprite that already has a texture of another size (it is being scaled, or the window resized)
    // gets a texture of the new size only once that size has been asked for in two frames in a row, and
    // for at most this many sprites a frame; until then the nearest existing texture is drawn stretched.
    // So an animation does not rasterise a texture for every frame it passes through.
    static constexpr int kResizeBudgetPerFrame = 12;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, Log& log,
                std::size_t maxTextures = kMaxTextures, std::size_t maxBytes = kMaxBytes);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite as a texture of w x h pixels (each side at least 1; both scaled down together when one
    // is above kMaxSide); null when the sprite cannot be had.
    SDL_Texture* Get(const std::string& name, int w, int h, bool desaturated = false);
    // The sprite's pixels (ARGB8888, straight alpha) at w x h, for pictures drawn turned by our own
    // blender; kept in a cache of their own with its own memory budget. Null when the sprite cannot be
    // had. The surface stays valid until the next call to Pixels or Clear.
    const SDL_Surface* Pixels(const std::string& name, int w, int h, bool desaturated = false);
    // True for a texture from Get whose every pixel is fully opaque: drawn without blending when no
    // fade applies.
    static bool Opaque(SDL_Texture* texture);
    // The sprite's own proportions (its SVG size); empty when the sprite cannot be had.
    std::optional<Vec2> IntrinsicSize(const std::string& name);
    // Starts a new frame (for the resizing rule above).
    void BeginFrame();
    // Keeps rasterised pixels in `dir` between runs (see SvgDiskCache); off until called, and an empty
    // folder switches it off again.
    void UseDiskCache(std::filesystem::path dir) { disk_ = SvgDiskCache(std::move(dir)); }
    int diskHits() const { return diskHits_; }  // pictures read back from the disk cache

    std::size_t textureCount() const { return textures_.size(); }
    std::size_t textureBytes() const { return textures_.cost(); }
    int rasterisations() const { return rasterisations_; }  // since creation (for tests and benchmarks)
    void Clear();

    // A desaturated copy of an ARGB8888 surface, in place: each pixel's colour becomes its luma.
    static void Desaturate(SDL_Surface& argb8888);

private:
    struct Source {
        bool ok = false;
        std::string svg;
        std::optional<Vec2> intrinsic;
    };
    struct Key {
        std::string name;
        int w = 0, h = 0;
        bool desaturated = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        TexturePtr texture;
    };

    Source* SourceFor(const std::string& name);
    TexturePtr Rasterise(const Source& src, int w, int h, bool desaturated, std::string& error);
    SurfacePtr RasterisePixels(const Source& src, int w, int h, bool desaturated, std::string& error);
    void Broken(const std::string& name, Source& src, const std::string& error);
    SDL_Texture* NearestExisting(const std::string& name, bool desaturated, int w, int h);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    LruCache<Key, Entry, KeyHash> textures_;
    LruCache<Key, SurfacePtr, KeyHash> pixels_;
    std::unordered_map<Key, uint64_t, KeyHash> resizeAsked_;  // new sizes of sprites: the frame last asked
    uint64_t frame_ = 1;
    int resizeBudget_ = kResizeBudgetPerFrame;
    int rasterisations_ = 0;
    SvgDiskCache disk_{std::filesystem::path{}};
    int diskHits_ = 0;
};

}  // namespace vx
