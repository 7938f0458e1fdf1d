#include "platform/sdl/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <new>
#include <system_error>

#include "platform/sdl/RasterPool.h"
#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/ScreenBudget.h"
#include "platform/sdl/SvgRoot.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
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

std::size_t SurfaceBytes(const SDL_Surface& s) {
    return static_cast<std::size_t>(s.pitch) * static_cast<std::size_t>(s.h);
}

std::size_t SurfaceBytesFor(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
}

}  // namespace

struct SpriteCache::Made {
    SurfacePtr surface;  // ARGB8888, null on failure
    std::string error;
    bool fromDisk = false;
    bool opaque = false;
    bool dropped = false;  // made, left in the disk cache only (there was no room to keep it)
};

// A picture handed to the workers. The job owns everything it reads (the document is shared), so it
// can outlive the cache's interest in it; its state moves Queued -> Running -> Done under its own lock,
// or Queued -> Taken when the main thread makes the picture itself.
struct SpriteCache::Job {
    enum class State { Queued, Running, Done, Taken };
    Key key;
    std::shared_ptr<const std::string> svg;
    SvgDiskCache disk;
    std::size_t bytes = 0;  // the picture's size, for the per-frame bound
    bool keep = true;       // false: made only for the disk cache, its pixels let go at once
    bool ahead = true;      // a guess made ahead of need; false: a new size asked for on screen
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    Made made;

    Job(Key k, std::shared_ptr<const std::string> doc, SvgDiskCache d)
        : key(std::move(k)), svg(std::move(doc)), disk(std::move(d)) {}
    Made Make() const {
        try {
            return MakePixels(*svg, key.w, key.h, key.desaturated, disk);
        } catch (const std::bad_alloc&) {
            Made failed;
            failed.error = "out of memory";
            return failed;
        }
    }
    void RunOnWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (state != State::Queued) return;  // the main thread took it
            state = State::Running;
        }
        Made result = Make();
        {
            std::lock_guard<std::mutex> lock(mutex);  // the main thread may have asked to keep it meanwhile
            if (!keep && result.surface) {
                result.surface.reset();
                result.dropped = true;
            }
        }
        // A large turned picture that is not opaque (a glow, rays), or a very large one drawn straight
        // (the burst's fading glow), has its soft rule (how coarse a grid it bears) worked out here,
        // ahead of the frame that first draws it, and kept with its pixels or its texture.
        if (result.surface && !result.opaque &&
            static_cast<int64_t>(result.surface->w) * result.surface->h >=
                (key.pixels ? kSoftRuleAheadPixels : kSoftRuleAheadTexturePixels))
            KeepSoftShift(*result.surface, SoftShiftMeasured(*result.surface));
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
        // The rasteriser's working memory for a large picture lands in this worker's own heap, which
        // glibc seldom gives back by itself: it goes back to the system now. (Under AddressSanitizer
        // glibc's heap is not the one in use, and walking its arenas while threads end can fault.)
        if (bytes >= (1u << 20)) malloc_trim(0);
#endif
        {
            std::lock_guard<std::mutex> lock(mutex);
            made = std::move(result);
            state = State::Done;
        }
        done.notify_all();
    }
    bool finished() {
        std::lock_guard<std::mutex> lock(mutex);
        return state == State::Done;
    }
};

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t seed = std::hash<std::string>{}(k.name);
    HashCombine(seed, k.w);
    HashCombine(seed, k.h);
    HashCombine(seed, k.desaturated);
    HashCombine(seed, k.pixels);
    return seed;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Resources& content, Log& log, std::size_t maxTextures,
                         std::size_t maxBytes)
    : renderer_(renderer),
      content_(content),
      log_(log),
      maxTextures_(std::max<std::size_t>(maxTextures, 1)),
      budgetFromOutput_(maxBytes == kBudgetFromOutput),
      maxBytes_(budgetFromOutput_ ? kMinBytes : maxBytes),
      maxPixelBytes_(budgetFromOutput_ ? kMinPixelBytes : std::min(maxBytes, kMaxPixelBytes)),
      textures_(static_cast<std::size_t>(-1)),
      pixels_(static_cast<std::size_t>(-1)) {
#if defined(__GLIBC__)
    // Pictures are large blocks that come and go (a full-screen one is 8 MB). glibc serves a block the
    // size of one just freed from its heap rather than mapping it anew, and its heap seldom shrinks, so
    // freed pictures would stay in the process's memory; blocks from 1 MB up are always mapped instead,
    // and go back to the system as soon as they are freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    FollowOutput();
}

void SpriteCache::FollowOutput() {
    int w = 0, h = 0;
    if (!budgetFromOutput_ || !renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 ||
        h <= 0)
        return;  // the budget it has stands
    maxBytes_ = ScreenBudget(renderer_, kScreensKept, kMinBytes, kMaxBytes);
    maxPixelBytes_ = ScreenBudget(renderer_, 1, kMinPixelBytes, kMaxPixelBytes);
}

SpriteCache::~SpriteCache() {
    pool_.reset();  // the workers stop (a picture being made is finished and dropped) before the rest goes
}

RasterPool& SpriteCache::Pool() {
    if (!pool_) pool_ = std::make_unique<RasterPool>();
    return *pool_;
}

// Forgets every picture being made or waiting to be: the ones no worker has started never will be.
void SpriteCache::DropJobs() {
    for (auto& [key, job] : jobs_) {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (job->state == Job::State::Queued) job->state = Job::State::Taken;  // never started
    }
    jobs_.clear();
    jobOrder_.clear();
    prefetchQueue_.clear();
    resizeAsked_.clear();
}

void SpriteCache::Clear() {
    DropJobs();
    textures_.Clear();
    pixels_.Clear();
    sources_.clear();
    held_.clear();
    letGo_.clear();
}

std::size_t SpriteCache::TextureBudget() const {
    std::size_t held = 0;
    if (!held_.empty())
        textures_.ForEach([&](const Key& k, const Entry&) {
            if (held_.count(k) != 0)
                held += static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h) * 4u;
        });
    return std::max(maxBytes_, held);
}

std::size_t SpriteCache::PixelBudget() const {
    std::size_t held = 0;
    if (!held_.empty())
        pixels_.ForEach([&](const Key& k, const PixelEntry& e) {
            if (held_.count(k) != 0) held += SurfaceBytes(*e.surface);
        });
    return std::max(maxPixelBytes_, held);
}

std::size_t SpriteCache::KeepOnlyThisFrame() {
    DropJobs();
    const uint64_t frame = frame_;
    return textures_.EraseIf([frame](const Entry& e) { return e.drawn != frame; }) +
           pixels_.EraseIf([frame](const PixelEntry& e) { return e.drawn != frame; });
}

void SpriteCache::Trim() {
    // What the current frame asked for stays, whatever the budget says, and so does what the last frame
    // drew: the current frame is likely to draw it again further on, and letting it go would make it
    // again (and again every frame on a screen that alone is over the budget). What is held stays too.
    const uint64_t frame = frame_ - 1;
    const std::size_t count = maxTextures_ + held_.size();
    auto held = [this](const Key& k, const auto&) { return held_.count(k) != 0; };
    auto gone = [](const Key&) {};
    evictions_ += static_cast<int>(textures_.Trim(
        count, TextureBudget(), [frame](const Entry& e) { return e.drawn >= frame; }, held, gone));
    evictions_ += static_cast<int>(pixels_.Trim(
        count, PixelBudget(), [frame](const PixelEntry& e) { return e.drawn >= frame; }, held, gone));
}

void SpriteCache::MakeRoom(const Key& key, std::size_t bytes) {
    if (letGo_.count(key) != 0) return;  // let go earlier in this frame: made again, pushing nothing out
    madeThisFrame_ += bytes;
    const std::size_t budget = key.pixels ? PixelBudget() : TextureBudget();
    const std::size_t room = budget > bytes ? budget - bytes : 0;
    const std::size_t count = maxTextures_ + held_.size();
    // A new screen: what only the last frame drew may go too, unless this frame has asked for it.
    const uint64_t keepFrom = madeThisFrame_ * 4 >= maxBytes_ ? frame_ : frame_ - 1;
    auto held = [this](const Key& k, const auto&) { return held_.count(k) != 0; };
    auto gone = [this](const Key& k) { letGo_.insert(k); };
    const std::size_t evicted =
        key.pixels ? pixels_.Trim(
                         count > 0 ? count - 1 : 0, room,
                         [keepFrom](const PixelEntry& e) { return e.drawn >= keepFrom; }, held, gone)
                   : textures_.Trim(
                         count > 0 ? count - 1 : 0, room,
                         [keepFrom](const Entry& e) { return e.drawn >= keepFrom; }, held, gone);
    evictions_ += static_cast<int>(evicted);
}

SpriteCache::Made SpriteCache::MakeHere(const Key& key, const Source& src) {
    ++madeHere_;
    return MakePixels(*src.svg, key.w, key.h, key.desaturated, disk_);
}

void SpriteCache::Hold(const std::vector<Request>& requests) {
    std::size_t heldBytes[2] = {0, 0};  // textures, pixels
    for (const Key& k : held_) heldBytes[k.pixels] += SurfaceBytesFor(k.w, k.h);
    std::vector<Request> wanted, past;
    for (const Request& r : requests) {
        int w = r.w, h = r.h;
        ClampSize(w, h);
        Key key{r.name, w, h, r.desaturated, r.pixels};
        if (held_.count(key) != 0) continue;
        // Held pixels stand for the picture's texture (it is made from them when asked for).
        Key other = key;
        other.pixels = !key.pixels;
        if (!key.pixels && held_.count(other) != 0) continue;
        if (key.pixels && held_.erase(other) != 0) heldBytes[0] -= SurfaceBytesFor(w, h);
        // Held up to the budget's size on top of it; the rest is made ahead as any background picture.
        std::size_t& bytes = heldBytes[key.pixels];
        // Half over the texture budget (the screen below is not drawn meanwhile, and an opening's views,
        // its motion and its summary as it grows are held together); twice the pixels' budget (a turned
        // picture is a large one).
        const std::size_t cap = key.pixels ? 2 * maxPixelBytes_ : maxBytes_ + maxBytes_ / 2;
        if (bytes > 0 && bytes + SurfaceBytesFor(w, h) > cap) {
            past.push_back(r);
            continue;
        }
        bytes += SurfaceBytesFor(w, h);
        held_.insert(key);
        if (jobs_.count(key) != 0) {
            // Being made in the background already, perhaps only for the disk cache: kept now.
            std::shared_ptr<Job>& job = jobs_.at(key);
            std::lock_guard<std::mutex> lock(job->mutex);
            job->keep = true;
            continue;
        }
        if (!Has(r)) wanted.push_back(r);
    }
    // Ahead of the other background pictures, in the order given.
    prefetchQueue_.insert(prefetchQueue_.begin(), past.begin(), past.end());
    prefetchQueue_.insert(prefetchQueue_.begin(), wanted.begin(), wanted.end());
    FeedWorkers();
}

void SpriteCache::Unhold(const std::vector<Request>& requests) {
    for (const Request& r : requests) {
        int w = r.w, h = r.h;
        ClampSize(w, h);
        if (held_.erase(Key{r.name, w, h, r.desaturated, r.pixels}) == 0) continue;
        std::erase_if(prefetchQueue_, [&](const Request& q) { return q == r; });
    }
}

void SpriteCache::Release() {
    // What was held and no worker has started is not made ahead any more (a Skip lets go of the
    // reveals' pictures before the workers get to them); what a worker has is kept as usual.
    std::erase_if(prefetchQueue_, [this](const Request& q) { return Held(q); });
    // What was held goes by the usual rules from now on, as if the coming frame had drawn it: it was
    // wanted just now (the screen the close shows, drawn by that frame), so it is not the first to go,
    // and a large picture that frame makes does not push it out as the last screen's.
    for (const Key& key : held_) {
        if (key.pixels) {
            if (PixelEntry* e = pixels_.Find(key)) e->drawn = std::max(e->drawn, frame_ + 1);
        } else if (Entry* e = textures_.Find(key)) {
            e->drawn = std::max(e->drawn, frame_ + 1);
        }
    }
    held_.clear();
}

bool SpriteCache::Held(const Request& r) const {
    int w = r.w, h = r.h;
    ClampSize(w, h);
    return held_.count(Key{r.name, w, h, r.desaturated, r.pixels}) != 0;
}

void SpriteCache::BeginFrame() {
    ++frame_;
    resizeBudget_ = kResizeBudgetPerFrame;
    letGo_.clear();
    madeThisFrame_ = 0;
    takenThisFrame_ = 0;
    FollowOutput();                                        // the window may have been resized
    if (resizeAsked_.size() > 4096) resizeAsked_.clear();  // only the last frame's requests matter
    Trim();
    // Finished background pictures become textures, a few a frame, in the order they were asked for.
    int kept = 0;
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < jobOrder_.size() && kept < kPrefetchPerFrame) {
        auto it = jobs_.find(jobOrder_[i]);
        if (it == jobs_.end()) {  // made already, on demand
            jobOrder_.erase(jobOrder_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Job& job = *it->second;
        if (!job.finished()) {
            ++i;
            continue;
        }
        if (job.keep) {  // one only for the disk cache costs this frame nothing
            if (kept > 0 && bytes + job.bytes > kPrefetchBytesPerFrame) break;
            bytes += job.bytes;
            ++kept;
        }
        const Key key = job.key;
        const bool ahead = job.ahead;
        Made made = std::move(job.made);
        jobs_.erase(it);
        jobOrder_.erase(jobOrder_.begin() + static_cast<std::ptrdiff_t>(i));
        Settle(key, std::move(made), ahead);
    }
    FeedWorkers();
}

SpriteCache::Source* SpriteCache::SourceFor(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return &it->second;
    Source& src = sources_[name];  // a failure is remembered, so it is reported once
    if (!ValidName(name)) {
        log_.Error("sprite " + QuoteForLog(name) + ": not a valid sprite name; it is not drawn");
        return &src;
    }
    const std::string file = "sprites/" + name + ".svg";
    std::string error;
    std::optional<std::string> read = content_.Read(file, kMaxFileBytes, error);
    if (!read) {
        log_.Error("sprite " + QuoteForLog(name) + ": cannot read " + content_.Where(file) + " (" +
                   (error.empty() ? "no such file" : error) + "); it is not drawn");
        return &src;
    }
    std::string svg = std::move(*read);
    src.intrinsic = SvgIntrinsicSize(svg);
    src.svg = std::make_shared<const std::string>(std::move(svg));
    src.ok = true;
    return &src;
}

std::optional<Vec2> SpriteCache::IntrinsicSize(const std::string& name) {
    Source* src = SourceFor(name);
    if (!src->ok) return std::nullopt;
    if (!src->intrinsic) {
        // No size on the root: ask the rasteriser what it makes of the picture at its natural size.
        const std::string& svg = *src->svg;
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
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
            src->svg.reset();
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

// Runs on the main thread or a worker: it reads only its arguments, and SDL_image's SVG loader keeps
// its parser and rasteriser in the call (SDL keeps the last error for each thread).
SpriteCache::Made SpriteCache::MakePixels(const std::string& svg, int w, int h, bool desaturated,
                                          const SvgDiskCache& disk) {
    Made made;
    if (SurfacePtr kept = disk.Load(svg, w, h)) {
        made.fromDisk = true;
        made.surface = std::move(kept);
    } else {
        // The root is resized to the target so the picture is stretched by the rasteriser itself, sharp
        // on both axes; a root we cannot rewrite is rasterised with its own proportions and stretched when
        // drawn.
        std::optional<std::string> sized = SvgWithRootSize(svg, w, h);
        const std::string& doc = sized ? *sized : svg;
        SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
        if (!rw) {
            made.error = SDL_GetError();
            return made;
        }
        SurfacePtr raw;
        {
            [[maybe_unused]] ThirdPartyLeakScope scope;
            raw.reset(IMG_LoadSizedSVG_RW(rw, w, h));
        }
        SDL_RWclose(rw);
        if (!raw || raw->w <= 0 || raw->h <= 0) {
            made.error = std::string("not a picture the SVG rasteriser understands (") + SDL_GetError() + ")";
            return made;
        }
        SurfacePtr argb(raw->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? raw.release()
                            : SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) {
            made.error = SDL_GetError();
            return made;
        }
        if (argb->w == w && argb->h == h) disk.Store(svg, *argb);
        made.surface = std::move(argb);
    }
    if (desaturated) Desaturate(*made.surface);
    made.opaque = AllOpaque(*made.surface);
    return made;
}

int SpriteCache::SoftShift(SDL_Texture* texture) {
    return texture ? SoftShiftOfTag(SDL_GetTextureUserData(texture)) : -1;
}

bool SpriteCache::Opaque(SDL_Texture* texture) {
    return texture && SDL_GetTextureUserData(texture) == &gOpaqueTag;
}

void SpriteCache::Broken(const std::string& name, Source& src, const std::string& error) {
    log_.Error("sprite " + QuoteForLog(name) + ": " + content_.Where("sprites/" + name + ".svg") + ": " +
               error + "; it is not drawn");
    src.ok = false;
    src.svg.reset();
}

bool SpriteCache::Counted(const Key& key, const Made& made) {
    if (!made.surface) {
        Source* src = SourceFor(key.name);
        if (src->ok) Broken(key.name, *src, made.error);
        return false;
    }
    ++(made.fromDisk ? diskHits_ : rasterisations_);
    return true;
}

SDL_Texture* SpriteCache::KeepTexture(const Key& key, Made made, bool ahead) {
    if (!Counted(key, made)) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h) * 4u;
    // A guess made ahead of need is kept only while it fits beside what is kept; it goes first later.
    const bool held = held_.count(key) != 0;
    if (ahead && !held && (textures_.cost() + bytes > maxBytes_ || textures_.size() + 1 > maxTextures_))
        return nullptr;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, made.surface.get()));
    if (!tex) {
        Source* src = SourceFor(key.name);
        if (src->ok)
            Broken(key.name, *src,
                   "cannot make a texture of " + std::to_string(key.w) + "x" + std::to_string(key.h) + " (" +
                       SDL_GetError() + ")");
        return nullptr;
    }
    if (const int shift = KeptSoftShift(*made.surface); shift >= 0 && !made.opaque)
        SDL_SetTextureUserData(tex.get(), const_cast<void*>(SoftTag(shift)));
    made.surface.reset();  // the texture has its own copy
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    if (made.opaque) SDL_SetTextureUserData(tex.get(), &gOpaqueTag);
    if (ahead) return textures_.InsertLeastRecent(key, Entry{std::move(tex), 0}, bytes).texture.get();
    SDL_Texture* out = textures_.Insert(key, Entry{std::move(tex), frame_}, bytes).texture.get();
    Trim();
    return out;
}

const SDL_Surface* SpriteCache::KeepPixels(const Key& key, Made made, bool ahead) {
    if (!Counted(key, made)) return nullptr;
    const std::size_t bytes = SurfaceBytes(*made.surface);
    if (ahead) {
        const bool held = held_.count(key) != 0;
        if (!held && (pixels_.cost() + bytes > maxPixelBytes_ || pixels_.size() + 1 > maxTextures_))
            return nullptr;
        return pixels_.InsertLeastRecent(key, PixelEntry{std::move(made.surface), 0, made.opaque}, bytes)
            .surface.get();
    }
    const SDL_Surface* out =
        pixels_.Insert(key, PixelEntry{std::move(made.surface), frame_, made.opaque}, bytes).surface.get();
    Trim();
    return out;
}

void SpriteCache::Settle(const Key& key, Made made, bool prefetch) {
    if (made.dropped) {
        ++(made.fromDisk ? diskHits_ : rasterisations_);
        // Left in the disk cache before it was held: read back in the background.
        if (prefetch && held_.count(key) != 0)
            prefetchQueue_.push_front(Request{key.name, key.w, key.h, key.desaturated, key.pixels});
        return;
    }
    if (key.pixels)
        KeepPixels(key, std::move(made), prefetch);
    else
        KeepTexture(key, std::move(made), prefetch);
}

SpriteCache::Made SpriteCache::Finish(Job& job) {
    {
        std::unique_lock<std::mutex> lock(job.mutex);
        if (job.state == Job::State::Queued) {
            job.state = Job::State::Taken;  // no worker has started it: it is made here, now
        } else {
            if (job.state != Job::State::Done) ++waits_;
            job.done.wait(lock, [&job] { return job.state == Job::State::Done; });
            return std::move(job.made);
        }
    }
    ++madeHere_;
    return job.Make();
}

std::shared_ptr<SpriteCache::Job> SpriteCache::StartJob(const Request& r, bool prefetch) {
    int w = r.w, h = r.h;
    ClampSize(w, h);
    Key key{r.name, w, h, r.desaturated, r.pixels};
    if (jobs_.count(key) != 0) return nullptr;
    if (r.pixels ? pixels_.Peek(key) != nullptr : textures_.Peek(key) != nullptr) return nullptr;
    Source* src = SourceFor(r.name);
    if (!src->ok) return nullptr;
    auto job = std::make_shared<Job>(key, src->svg, disk_);
    job->bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    if (prefetch) {
        // Kept only when it fits beside what is kept and what the workers are making to keep; else it
        // is worth making only for the disk cache, and only when the disk cache lacks it.
        std::size_t coming = job->bytes;
        for (const auto& [k, other] : jobs_)
            if (other->keep && k.pixels == key.pixels) coming += other->bytes;
        const bool fits = held_.count(key) != 0 || (key.pixels ? pixels_.cost() + coming <= maxPixelBytes_
                                                               : textures_.cost() + coming <= maxBytes_);
        if (!fits && (!disk_.enabled() || disk_.Has(*src->svg, w, h))) return nullptr;
        job->keep = fits;
    }
    jobs_.emplace(key, job);
    if (prefetch) jobOrder_.push_back(key);
    Pool().Submit([job] { job->RunOnWorker(); });
    return job;
}

void SpriteCache::Prepare(const std::vector<Request>& requests) {
    // The largest first: the batch takes about as long as its largest picture, or its share of the
    // whole on each thread, whichever is longer.
    std::vector<const Request*> order;
    order.reserve(requests.size());
    for (const Request& r : requests) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const Request* a, const Request* b) {
        return static_cast<double>(a->w) * a->h > static_cast<double>(b->w) * b->h;
    });
    std::vector<std::shared_ptr<Job>> batch;
    batch.reserve(requests.size());
    for (const Request* r : order)
        if (auto job = StartJob(*r, false)) batch.push_back(std::move(job));
    // The main thread makes what no worker has started yet, then waits for the rest.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& job : batch) {
            if (!job) continue;
            if (pass == 0) {
                std::lock_guard<std::mutex> lock(job->mutex);
                if (job->state != Job::State::Queued) continue;  // a worker has it: see the second pass
            }
            Made made = Finish(*job);
            jobs_.erase(job->key);
            Settle(job->key, std::move(made), false);
            job.reset();
        }
    }
}

void SpriteCache::Prefetch(const std::vector<Request>& requests) {
    prefetchQueue_.insert(prefetchQueue_.end(), requests.begin(), requests.end());
    FeedWorkers();
}

void SpriteCache::FeedWorkers() {
    std::size_t count = 0, bytes = 0;
    for (const Key& key : jobOrder_)
        if (auto it = jobs_.find(key); it != jobs_.end()) {
            ++count;
            bytes += it->second->bytes;
        }
    while (!prefetchQueue_.empty() && count < kPrefetchInFlight) {
        const Request& next = prefetchQueue_.front();
        int w = next.w, h = next.h;
        ClampSize(w, h);
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
        if (count > 0 && bytes + size > kPrefetchInFlightBytes) break;
        const Request r = std::move(prefetchQueue_.front());
        prefetchQueue_.pop_front();
        if (StartJob(r, true)) {
            ++count;
            bytes += size;
        }
    }
}

void SpriteCache::FinishPrefetch() {
    FeedWorkers();
    while (!jobOrder_.empty()) {
        const std::vector<Key> order = std::move(jobOrder_);
        jobOrder_.clear();
        for (const Key& key : order) {
            auto it = jobs_.find(key);
            if (it == jobs_.end()) continue;
            std::shared_ptr<Job> job = it->second;
            jobs_.erase(it);
            Settle(key, Finish(*job), job->ahead);
        }
        FeedWorkers();
    }
}

bool SpriteCache::Has(const Request& r) const {
    int w = r.w, h = r.h;
    ClampSize(w, h);
    const Key key{r.name, w, h, r.desaturated, r.pixels};
    return r.pixels ? pixels_.Peek(key) != nullptr : textures_.Peek(key) != nullptr;
}

const SDL_Surface* SpriteCache::KeptPixels(const std::string& name, int w, int h, bool desaturated) {
    ClampSize(w, h);
    PixelEntry* e = pixels_.Find(Key{name, w, h, desaturated, true});
    if (!e || !e->surface) return nullptr;
    e->drawn = frame_;
    return e->surface.get();
}

const SDL_Surface* SpriteCache::Pixels(const std::string& name, int w, int h, bool desaturated) {
    ClampSize(w, h);
    Key key{name, w, h, desaturated, true};
    if (PixelEntry* e = pixels_.Find(key)) {
        e->drawn = frame_;
        return e->surface.get();
    }
    Source* src = SourceFor(name);
    if (!src->ok) return nullptr;
    if (auto it = jobs_.find(key); it != jobs_.end()) {  // being made in the background: not twice
        std::shared_ptr<Job> job = it->second;
        if (!job->ahead)  // a new size asked for on screen: as for textures, another size stands in
            if (const SDL_Surface* other = NearestPixels(name, desaturated, w, h)) return other;
        jobs_.erase(it);
        takenThisFrame_ += SurfaceBytesFor(w, h);
        Made made = Finish(*job);
        if (made.dropped) {  // a worker left it in the disk cache: read back from there
            ++(made.fromDisk ? diskHits_ : rasterisations_);
            MakeRoom(key, SurfaceBytesFor(w, h));
            made = MakeHere(key, *src);
        }
        return KeepPixels(key, std::move(made), false);
    }
    if (const SDL_Surface* other = NearestPixels(name, desaturated, w, h)) {
        // A new size of a turned picture already on screen (our blender draws any size stretched): made
        // by a worker once it holds, as for textures.
        auto it = resizeAsked_.find(key);
        const bool held = it != resizeAsked_.end() && it->second + 1 == frame_;
        if (!held || resizeBudget_ <= 0) {
            resizeAsked_[key] = frame_;
            return other;
        }
        --resizeBudget_;
        resizeAsked_.erase(it);
        if (std::shared_ptr<Job> job = StartJob(Request{name, w, h, desaturated, true}, false)) {
            job->ahead = false;
            jobOrder_.push_back(key);
        }
        return other;
    }
    MakeRoom(key, SurfaceBytesFor(w, h));
    return KeepPixels(key, MakeHere(key, *src), false);
}

namespace {

// The entry of `name` (desaturated or not) whose size is nearest to w x h, a larger one preferred, marked
// as drawn this frame; null when the cache has none of that picture. Textures and turned pixels alike.
template <class Key, class Value, class Hash>
Value* NearestEntry(LruCache<Key, Value, Hash>& cache, const std::string& name, bool desaturated, int w,
                    int h, uint64_t frame, Key* found = nullptr) {
    const Key* best = nullptr;
    double bestScore = 0;
    const double want = static_cast<double>(w) * h;
    cache.ForEach([&](const Key& k, const Value&) {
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
    Value* e = cache.Find(key);
    if (e) e->drawn = frame;
    if (found) *found = key;
    return e;
}

}  // namespace

const SDL_Surface* SpriteCache::NearestPixels(const std::string& name, bool desaturated, int w, int h) {
    PixelEntry* e = NearestEntry(pixels_, name, desaturated, w, h, frame_);
    return e ? e->surface.get() : nullptr;
}

SDL_Texture* SpriteCache::FromKeptPixels(const Key& key) {
    const PixelEntry* px = pixels_.Peek(Key{key.name, key.w, key.h, key.desaturated, true});
    if (!px || !px->surface) return nullptr;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, px->surface.get()));
    if (!tex) return nullptr;  // made the usual way instead
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    if (px->opaque) SDL_SetTextureUserData(tex.get(), &gOpaqueTag);
    const std::size_t bytes = SurfaceBytesFor(key.w, key.h);
    MakeRoom(key, bytes);
    SDL_Texture* out = textures_.Insert(key, Entry{std::move(tex), frame_}, bytes).texture.get();
    Trim();
    return out;
}

SDL_Texture* SpriteCache::NearestExisting(const std::string& name, bool desaturated, int w, int h) {
    if (Entry* e = NearestEntry(textures_, name, desaturated, w, h, frame_)) return e->texture.get();
    // Only a turned picture's pixels of another size (drawn upright from them, so it has no texture):
    // a texture of those stands in.
    Key other;
    if (!NearestEntry(pixels_, name, desaturated, w, h, frame_, &other)) return nullptr;
    other.pixels = false;
    return FromKeptPixels(other);
}

SDL_Texture* SpriteCache::Get(const std::string& name, int w, int h, bool desaturated) {
    ClampSize(w, h);
    Key key{name, w, h, desaturated, false};
    if (Entry* e = textures_.Find(key)) {
        e->drawn = frame_;
        return e->texture.get();
    }
    Source* src = SourceFor(name);
    if (!src->ok) return nullptr;
    if (auto it = jobs_.find(key); it != jobs_.end()) {  // being made in the background: not twice
        std::shared_ptr<Job> job = it->second;
        // A new size asked for on screen: the other size stands in until the picture is kept at a
        // frame's start (so a frame draws the same texture however often it asks for it).
        if (!job->ahead)
            if (SDL_Texture* other = NearestExisting(name, desaturated, w, h)) return other;
        jobs_.erase(it);
        takenThisFrame_ += SurfaceBytesFor(w, h);
        Made made = Finish(*job);
        if (made.dropped) {  // a worker left it in the disk cache: read back from there
            ++(made.fromDisk ? diskHits_ : rasterisations_);
            MakeRoom(key, SurfaceBytesFor(w, h));
            made = MakeHere(key, *src);
        }
        return KeepTexture(key, std::move(made), false);
    }
    if (SDL_Texture* made = FromKeptPixels(key)) return made;
    if (SDL_Texture* other = NearestExisting(name, desaturated, w, h)) {
        // A new size of a sprite already on screen: made by a worker once it holds, within the frame's
        // budget; the other size is drawn stretched until then.
        auto it = resizeAsked_.find(key);
        const bool held = it != resizeAsked_.end() && it->second + 1 == frame_;
        if (!held || resizeBudget_ <= 0) {
            resizeAsked_[key] = frame_;  // asked again next frame, it is made then (budget allowing)
            return other;
        }
        --resizeBudget_;
        resizeAsked_.erase(it);
        if (std::shared_ptr<Job> job = StartJob(Request{name, w, h, desaturated, false}, false)) {
            job->ahead = false;
            jobOrder_.push_back(key);  // kept at a BeginFrame once it is done
        }
        return other;
    }
    MakeRoom(key, SurfaceBytesFor(w, h));
    return KeepTexture(key, MakeHere(key, *src), false);
}

}  // namespace vx
