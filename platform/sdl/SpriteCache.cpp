#include "platform/sdl/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/sdl/SvgRoot.h"
#include "platform/services/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vx {

namespace {

// SDL_image's SVG loader keeps 16 bytes when a document fails to parse. A broken sprite is parsed once
// and then remembered as broken, so that is bounded; the leak checker is told to overlook it.
struct ThirdPartyLeakScope {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler off;
#endif
};

// Sprite names are plain file names: letters, digits, '_', '-' and '.', never starting with '.'.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void ClampSize(int& w, int& h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const int longest = std::max(w, h);
    if (longest > SpriteCache::kMaxSide) {
        const double f = static_cast<double>(SpriteCache::kMaxSide) / longest;
        w = std::clamp(static_cast<int>(std::lround(w * f)), 1, SpriteCache::kMaxSide);
        h = std::clamp(static_cast<int>(std::lround(h * f)), 1, SpriteCache::kMaxSide);
    }
}

}  // namespace

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t seed = std::hash<std::string>{}(k.name);
    HashCombine(seed, k.w);
    HashCombine(seed, k.h);
    HashCombine(seed, k.desaturated);
    return seed;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, Log& log,
                         std::size_t maxTextures, std::size_t maxBytes)
    : renderer_(renderer),
      dir_(std::move(spritesDir)),
      log_(log),
      textures_(maxTextures, maxBytes),
      pixels_(maxTextures, std::min(maxBytes, kMaxPixelBytes)) {}

SpriteCache::~SpriteCache() = default;

void SpriteCache::Clear() {
    textures_.Clear();
    pixels_.Clear();
    sources_.clear();
    resizeAsked_.clear();
}

void SpriteCache::BeginFrame() {
    ++frame_;
    resizeBudget_ = kResizeBudgetPerFrame;
    if (resizeAsked_.size() > 4096) resizeAsked_.clear();  // only the last frame's requests matter
}

SpriteCache::Source* SpriteCache::SourceFor(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return &it->second;
    Source& src = sources_[name];  // a failure is remembered, so it is reported once
    if (!ValidName(name)) {
        log_.Error("sprite " + QuoteForLog(name) + ": not a valid sprite name; it is not drawn");
        return &src;
    }
    const std::filesystem::path file = dir_ / (name + ".svg");
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        log_.Error("sprite " + QuoteForLog(name) + ": cannot read " + file.string() + " (" + ec.message() +
                   "); it is not drawn");
        return &src;
    }
    if (bytes > kMaxFileBytes) {
        log_.Error("sprite " + QuoteForLog(name) + ": " + file.string() +
                   " is larger than 16 MB; it is not drawn");
        return &src;
    }
    std::ifstream in(file, std::ios::binary);
    std::string svg(static_cast<std::size_t>(bytes), '\0');
    in.read(svg.data(), static_cast<std::streamsize>(svg.size()));
    if (!in || static_cast<std::size_t>(in.gcount()) != svg.size()) {
        log_.Error("sprite " + QuoteForLog(name) + ": cannot read " + file.string() + "; it is not drawn");
        return &src;
    }
    src.intrinsic = SvgIntrinsicSize(svg);
    src.svg = std::move(svg);
    src.ok = true;
    return &src;
}

std::optional<Vec2> SpriteCache::IntrinsicSize(const std::string& name) {
    Source* src = SourceFor(name);
    if (!src->ok) return std::nullopt;
    if (!src->intrinsic) {
        // No size on the root: ask the rasteriser what it makes of the picture at its natural size.
        SDL_RWops* rw = SDL_RWFromConstMem(src->svg.data(), static_cast<int>(src->svg.size()));
        SurfacePtr natural;
        {
            [[maybe_unused]] ThirdPartyLeakScope scope;
            natural.reset(rw ? IMG_LoadSVG_RW(rw) : nullptr);
        }
        if (rw) SDL_RWclose(rw);
        if (!natural || natural->w <= 0 || natural->h <= 0) {
            log_.Error("sprite " + QuoteForLog(name) + ": not a picture the SVG rasteriser understands (" +
                       SDL_GetError() + "); it is not drawn");
            src->ok = false;
            src->svg.clear();
            return std::nullopt;
        }
        src->intrinsic = Vec2{static_cast<float>(natural->w), static_cast<float>(natural->h)};
    }
    return src->intrinsic;
}

void SpriteCache::Desaturate(SDL_Surface& s) {
    if (s.format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const bool lock = SDL_MUSTLOCK(&s);
    if (lock && SDL_LockSurface(&s) != 0) return;
    auto* base = static_cast<uint8_t*>(s.pixels);
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            const uint32_t luma = (77u * r + 150u * g + 29u * b + 128u) >> 8;  // Rec. 601 weights
            row[x] = (p & 0xFF000000u) | (luma << 16) | (luma << 8) | luma;
        }
    }
    if (lock) SDL_UnlockSurface(&s);
}

SurfacePtr SpriteCache::RasterisePixels(const Source& src, int w, int h, bool desaturated,
                                        std::string& error) {
    if (SurfacePtr kept = disk_.Load(src.svg, w, h)) {
        ++diskHits_;
        if (desaturated) Desaturate(*kept);
        return kept;
    }
    // The root is resized to the target so the picture is stretched by the rasteriser itself, sharp on
    // both axes; a root we cannot rewrite is rasterised with its own proportions and stretched when drawn.
    std::optional<std::string> sized = SvgWithRootSize(src.svg, w, h);
    const std::string& doc = sized ? *sized : src.svg;
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SurfacePtr raw;
    {
        [[maybe_unused]] ThirdPartyLeakScope scope;
        raw.reset(IMG_LoadSizedSVG_RW(rw, w, h));
    }
    SDL_RWclose(rw);
    if (!raw || raw->w <= 0 || raw->h <= 0) {
        error = std::string("not a picture the SVG rasteriser understands (") + SDL_GetError() + ")";
        return nullptr;
    }
    SurfacePtr argb(raw->format->format == SDL_PIXELFORMAT_ARGB8888
                        ? raw.release()
                        : SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return nullptr;
    }
    if (argb->w == w && argb->h == h) disk_.Store(src.svg, *argb);
    if (desaturated) Desaturate(*argb);
    ++rasterisations_;
    return argb;
}

namespace {
// Marks a texture whose pixels are all opaque (SDL keeps the pointer with the texture).
char gOpaqueTag;

bool AllOpaque(const SDL_Surface& s) {
    const auto* base = static_cast<const uint8_t*>(s.pixels);
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] >> 24) != 0xFFu) return false;
    }
    return true;
}
}  // namespace

bool SpriteCache::Opaque(SDL_Texture* texture) {
    return texture && SDL_GetTextureUserData(texture) == &gOpaqueTag;
}

TexturePtr SpriteCache::Rasterise(const Source& src, int w, int h, bool desaturated, std::string& error) {
    SurfacePtr argb = RasterisePixels(src, w, h, desaturated, error);
    if (!argb) return nullptr;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, argb.get()));
    if (!tex) {
        error = "cannot make a texture of " + std::to_string(w) + "x" + std::to_string(h) + " (" +
                SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    if (AllOpaque(*argb)) SDL_SetTextureUserData(tex.get(), &gOpaqueTag);
    return tex;
}

void SpriteCache::Broken(const std::string& name, Source& src, const std::string& error) {
    log_.Error("sprite " + QuoteForLog(name) + ": " + (dir_ / (name + ".svg")).string() + ": " + error +
               "; it is not drawn");
    src.ok = false;
    src.svg.clear();
}

const SDL_Surface* SpriteCache::Pixels(const std::string& name, int w, int h, bool desaturated) {
    ClampSize(w, h);
    Key key{name, w, h, desaturated};
    if (SurfacePtr* s = pixels_.Find(key)) return s->get();
    Source* src = SourceFor(name);
    if (!src->ok) return nullptr;
    std::string error;
    SurfacePtr px = RasterisePixels(*src, w, h, desaturated, error);
    if (!px) {
        Broken(name, *src, error);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(px->pitch) * static_cast<std::size_t>(px->h);
    return pixels_.Insert(key, std::move(px), bytes).get();
}

SDL_Texture* SpriteCache::NearestExisting(const std::string& name, bool desaturated, int w, int h) {
    const Key* best = nullptr;
    double bestScore = 0;
    const double want = static_cast<double>(w) * h;
    textures_.ForEach([&](const Key& k, const Entry&) {
        if (k.desaturated != desaturated || k.name != name) return;
        const double have = static_cast<double>(k.w) * k.h;
        const double score = std::fabs(std::log(have / want)) - (have >= want ? 0.1 : 0.0);  // prefer larger
        if (!best || score < bestScore) {
            best = &k;
            bestScore = score;
        }
    });
    if (!best) return nullptr;
    const Key key = *best;
    Entry* e = textures_.Find(key);
    return e ? e->texture.get() : nullptr;
}

SDL_Texture* SpriteCache::Get(const std::string& name, int w, int h, bool desaturated) {
    ClampSize(w, h);
    Key key{name, w, h, desaturated};
    if (Entry* e = textures_.Find(key)) return e->texture.get();
    Source* src = SourceFor(name);
    if (!src->ok) return nullptr;
    if (SDL_Texture* other = NearestExisting(name, desaturated, w, h)) {
        // A new size of a sprite already on screen: rasterised once it holds, within the frame's budget.
        auto it = resizeAsked_.find(key);
        const bool held = it != resizeAsked_.end() && it->second + 1 == frame_;
        if (!held || resizeBudget_ <= 0) {
            resizeAsked_[key] = frame_;  // asked again next frame, it is made then (budget allowing)
            return other;
        }
        --resizeBudget_;
        resizeAsked_.erase(it);
    }
    std::string error;
    TexturePtr tex = Rasterise(*src, w, h, desaturated, error);
    if (!tex) {
        Broken(name, *src, error);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    return textures_.Insert(key, Entry{std::move(tex)}, bytes).texture.get();
}

}  // namespace vx
