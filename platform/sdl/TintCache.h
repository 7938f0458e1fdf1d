#pragma once
// Pictures with a constant tint baked in, for the software renderer. SDL draws a colour- or
// alpha-modulated copy through a slow general blit; a text in its colour, or a tinted picture, drawn the
// same way frame after frame, is drawn faster from its pixels with the tint multiplied in (and its alpha
// premultiplied), by Draw: the same arithmetic as SDL's modulated blend, so the same pixels, with the
// per-pixel multiplications done once. A tint is baked once it has been asked for in two frames in a
// row, so a tint that changes every frame (a fade) stays on the modulated path and never bakes a
// picture a frame.
//
// Baked pictures are kept least recently used first out within a memory budget of their own. Nothing
// is let go during a frame: a picture handed out stays valid until the next BeginFrame.
//
// A baked picture is known by its pixels' identity (`content`, the size and the tint), not by the
// texture it came from: once baked, a caller may draw it without asking for its texture again (Has),
// so the texture is not kept twice, baked and plain, and its cache may let it go.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"

namespace vx {

class TintCache {
public:
    // The budget follows the output: half a screen of pixels (about 4 MB at 1080x1920), between these
    // bounds. What the current or the last frame drew is never let go, so a screen whose baked pictures
    // need more than the budget goes over it while it is shown instead of baking them again and again.
    static constexpr std::size_t kMinBytes = 4u << 20;
    static constexpr std::size_t kMaxBytes = 48u << 20;
    static constexpr std::size_t kBudgetFromOutput = 0;  // as maxBytes: follow the renderer's output
    static constexpr std::size_t kMaxTextures = 1024;

    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    };

    explicit TintCache(SDL_Renderer* renderer, std::size_t maxBytes = kBudgetFromOutput,
                       std::size_t maxTextures = kMaxTextures);
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // Starts a frame: lets go of what is over the budget, least recently used first, except what the
    // frame before drew.
    void BeginFrame();
    std::size_t budget() const;  // bytes
    struct Baked {
        SurfacePtr pixels;    // ARGB8888: the tinted colour premultiplied by the tinted alpha, and that alpha
        bool opaque = false;  // every alpha 255
    };
    // `source` (w x h, whose pixels are identified by `content`) with `tint` baked in; null while the
    // tint is new (draw it modulated), for a plain tint, or when its pixels cannot be had. With no
    // source, only one baked already is found.
    const Baked* Get(SDL_Texture* source, int w, int h, uint64_t content, Tint tint);
    // Whether that picture is baked already (Get then finds it without its source).
    bool Has(int w, int h, uint64_t content, Tint tint) const;

    // Blends a baked picture with its top-left corner at (x, y) into a 32-bit target (ARGB8888 or
    // XRGB8888), inside `clip`, as SDL blends the modulated copy. False for a target of another format.
    static bool Draw(SDL_Surface& target, const SDL_Rect& clip, const Baked& baked, int x, int y);
    void Clear();
    // Lets go of every baked picture the current frame did not draw (the system is short of memory).
    void KeepOnlyThisFrame();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return baked_.size(); }
    int baked() const { return bakes_; }  // textures made since creation (for tests and benchmarks)

private:
    struct Key {
        int w = 0, h = 0;
        uint64_t content = 0;
        uint32_t tint = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Baked baked;
        std::size_t bytes = 0;
        uint64_t used = 0;  // the frame it was last handed out
    };

    bool Bake(SDL_Texture* source, int w, int h, Tint tint, Baked& out);

    SDL_Renderer* renderer_;
    std::size_t maxBytes_, maxTextures_;
    std::unordered_map<Key, Entry, KeyHash> baked_;
    std::unordered_map<Key, uint64_t, KeyHash> asked_;  // tints not baked yet: the frame last asked
    std::size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int bakes_ = 0;
};

}  // namespace vx
