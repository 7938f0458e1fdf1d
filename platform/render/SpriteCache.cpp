#include "platform/render/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/SvgRoot.h"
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

// The CPU half of making a sprite texture: the SVG resized at its root, rasterised and turned into an
// ARGB8888 surface (desaturated when asked). Null with `error` set when that fails.
//
// This runs on Prefetch's worker threads, several at once. That is safe:
// - SDL_image's SVG loading needs no IMG_Init (SVG is none of IMG_InitFlags, so no shared library
//   state is set up for it); each IMG_LoadSizedSVG_RW call reads its own stream into its own buffer
//   and parses and rasterises it with a parser and rasteriser it creates for that call and frees
//   before returning. Each thread reads its own memory stream (SDL_RWFromConstMem over a string no
//   one writes to meanwhile).
// - The surfaces, the format conversion and Desaturate touch only memory of this call; SDL error
//   messages are kept per thread (SDL_error.h), so SDL_GetError reads this call's own error.
// - The leak checker's scope (ThirdPartyLeakScope) is per thread as well.
// Stress runs confirm it: many threads rasterising sprites, broken ones among them, at once under
// AddressSanitizer (SpriteCacheTest's stress case) and under Valgrind's thread checker.
// Textures, by contrast, are made only on the renderer's thread (MakeTexture).
SurfacePtr RasteriseSurface(const std::string& svg, int w, int h, bool desaturated, std::string& error) {
    // The root is resized to the target so the picture is stretched by the rasteriser itself, sharp on
    // both axes; a root we cannot rewrite is rasterised with its own proportions and stretched when drawn.
    std::optional<std::string> sized = SvgWithRootSize(svg, w, h);
    const std::string& doc = sized ? *sized : svg;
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
    SurfacePtr argb(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return nullptr;
    }
    if (desaturated) SpriteCache::Desaturate(*argb);
    return argb;
}

std::size_t TextureBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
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
      maxBytes_(maxBytes),
      textures_(maxTextures, maxBytes) {}

SpriteCache::~SpriteCache() = default;

void SpriteCache::Clear() {
    prepared_.clear();
    textures_.Clear();
    sources_.clear();
    resizeAsked_.clear();
}

void SpriteCache::BeginFrame() {
    ++frame_;
    resizeBudget_ = kResizeBudgetPerFrame;
    prepared_.clear();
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

TexturePtr SpriteCache::MakeTexture(SDL_Surface& argb, int w, int h, std::string& error) {
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, &argb));
    if (!tex) {
        error = "cannot make a texture of " + std::to_string(w) + "x" + std::to_string(h) + " (" +
                SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    ++rasterisations_;
    return tex;
}

TexturePtr SpriteCache::Rasterise(const Source& src, int w, int h, bool desaturated, std::string& error) {
    SurfacePtr argb = RasteriseSurface(src.svg, w, h, desaturated, error);
    return argb ? MakeTexture(*argb, w, h, error) : nullptr;
}

int SpriteCache::Prefetch(std::span<const Request> requests) {
    struct Job {
        Key key;
        const std::string* svg = nullptr;  // the source's text; sources_ is not touched while workers run
        SurfacePtr surface;                // written by one worker, read here once it is reported done
        std::string error;
    };
    std::vector<Job> jobs;

    // What Get would rasterise now: the first request of each sprite and look, when that look of the
    // sprite has no texture of any size (and its source can be had). The textures there are, by name,
    // are looked up only once something misses.
    std::unordered_map<std::string_view, unsigned> seen;  // bit 1: normal look asked for, bit 2: grey
    std::unordered_set<std::string> present[2];
    bool presentKnown = false;
    std::size_t bytes = 0;
    for (const Request& r : requests) {
        unsigned& looks = seen[r.name];
        const unsigned look = r.desaturated ? 2u : 1u;
        if (looks & look) continue;
        looks |= look;
        int w = r.w, h = r.h;
        ClampSize(w, h);
        Key key{std::string(r.name), w, h, r.desaturated};
        if (textures_.Peek(key) || prepared_.count(key)) continue;
        const Source* src = SourceFor(key.name);  // reports a sprite that cannot be had, as Get would
        if (!src->ok) continue;
        if (!presentKnown) {
            textures_.ForEach([&](const Key& k, const Entry&) { present[k.desaturated ? 1 : 0].insert(k.name); });
            presentKnown = true;
        }
        if (present[r.desaturated ? 1 : 0].count(key.name)) continue;  // a new size: the resizing rule decides
        const std::size_t cost = TextureBytes(w, h);
        if (jobs.size() >= textures_.maxEntries() || bytes + cost > maxBytes_) continue;  // made when drawn
        bytes += cost;
        jobs.push_back(Job{std::move(key), &src->svg, nullptr, {}});
    }
    if (jobs.size() < kMinPrefetch) return 0;

    // The largest first, so that the longest rasterisation does not start last.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return TextureBytes(jobs[a].key.w, jobs[a].key.h) > TextureBytes(jobs[b].key.w, jobs[b].key.h);
    });
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<std::size_t> done;  // jobs finished, in the order they finished
    done.reserve(jobs.size());      // so that adding to it under the lock never allocates
    std::atomic<std::size_t> next{0};
    auto runJobs = [&]() noexcept {
        while (true) {
            const std::size_t i = next.fetch_add(1);
            if (i >= order.size()) return;
            Job& job = jobs[order[i]];
            try {
                job.surface = RasteriseSurface(*job.svg, job.key.w, job.key.h, job.key.desaturated, job.error);
            } catch (const std::exception& e) {
                job.surface.reset();
                job.error = e.what();
            } catch (...) {
                job.surface.reset();
                job.error = "rasterising failed";
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                done.push_back(order[i]);
            }
            doneChanged.notify_one();
        }
    };

    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t workers = std::min<std::size_t>({cores == 0 ? 1u : cores, kMaxWorkers, jobs.size()});
    // Declared after everything the workers use, so that they are joined before any of it goes, even
    // when making a texture below throws.
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        try {
            threads.emplace_back([&runJobs] {
                runJobs();
                SDL_TLSCleanup();  // SDL's per-thread error message, freed as SDL's own threads do
            });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones started do the rest
        }
    }
    if (threads.empty()) runJobs();

    // Textures are made here, on the renderer's thread, as the rasterisations finish.
    int made = 0;
    std::vector<std::size_t> ready;
    for (std::size_t handled = 0; handled < jobs.size();) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            doneChanged.wait(lock, [&] { return done.size() > handled; });
            ready.assign(done.begin() + static_cast<std::ptrdiff_t>(handled), done.end());
        }
        for (std::size_t i : ready) {
            Job& job = jobs[i];
            Prepared p;
            if (job.surface) p.texture = MakeTexture(*job.surface, job.key.w, job.key.h, p.error);
            else p.error = std::move(job.error);
            job.surface.reset();
            made += p.texture != nullptr;
            prepared_.insert_or_assign(std::move(job.key), std::move(p));
            ++handled;
        }
    }
    return made;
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
    TexturePtr tex;
    if (auto p = prepared_.find(key); p != prepared_.end()) {
        tex = std::move(p->second.texture);
        error = std::move(p->second.error);
        prepared_.erase(p);
    } else {
        tex = Rasterise(*src, w, h, desaturated, error);
    }
    if (!tex) {
        log_.Error("sprite " + QuoteForLog(name) + ": " + (dir_ / (name + ".svg")).string() + ": " + error +
                   "; it is not drawn");
        src->ok = false;
        src->svg.clear();
        return nullptr;
    }
    return textures_.Insert(key, Entry{std::move(tex)}, TextureBytes(w, h)).texture.get();
}

}  // namespace vx
