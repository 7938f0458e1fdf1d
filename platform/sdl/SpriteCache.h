#pragma once
// Textures of SVG sprites (content/sprites/<name>.svg), rasterised at the exact pixel size they are
// drawn at so that they stay sharp at any window size. A sprite that is missing or cannot be rasterised
// is reported once and then draws nothing.
//
// Memory: textures (and, in a cache of their own, the pixels of turned pictures) are kept within a
// budget of bytes and a count, evicting what was drawn longest ago. What the current or the last frame
// drew is never evicted, so a pointer from Get or Pixels stays valid until the next BeginFrame, and a
// screen is not made again while it is shown; a screen that alone needs more than the budget goes over
// it while it is shown, and the budget holds again once it has not been drawn for a frame.
//
// Rasterising off the main thread: Prepare makes a list of pictures at once on worker threads and waits
// (the first screen, before its first frame); Prefetch makes them in the background, and each finished
// picture becomes a texture at a later BeginFrame, a few a frame, so no frame stalls (the screens one tap
// away). A prefetched picture that is asked for before it is finished is waited for when a worker is on
// it, and made at once otherwise; it is never made twice. Prefetched pictures are kept only while they
// fit in the budget, and go first when room is wanted; those that do not fit still leave their pixels in
// the disk cache. Workers only parse and rasterise (SDL_image's SVG loader keeps all its state in the
// call) and write the disk cache; textures are made on the main thread only.
//
// Holding: Hold makes a list of pictures in the background ahead of all other background pictures and
// keeps them until Release (a box opening's working set: every picture its views may show, made when
// the box is paid for). What is held counts towards the budget and is let go last; at most the budget
// and a half is held (a request past it is made ahead as any background picture).
//
// Room: a picture made on demand first lets go of what neither this frame nor the last one drew. When
// the frame makes a quarter of the budget or more (a new screen), it also lets go of what only the last
// frame drew and this one has not asked for, so two screens' pictures are not kept side by side while
// one replaces the other. A picture let go that way and asked for again in the same frame is made
// again without pushing anything else out.
//
// A texture asked for while the same picture's pixels are kept (a picture that turns, drawn straight on
// the frame it stands still) is made from those pixels; a held picture's pixels stand for its texture.
// A new size of a picture kept only as pixels is stood in for by a texture of the nearest ones.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SvgDiskCache.h"

namespace vx {

class Log;
class RasterPool;
class Resources;

class SpriteCache {
public:
    static constexpr int kMaxSide = 4096;  // larger requests are scaled down to this
    static constexpr std::size_t kMaxTextures = 256;
    // The texture budget follows the output: two full screens of pixels (about 17 MB at 1080x1920),
    // between these bounds. The pixels of turned pictures get one full screen, between 4 and 16 MB.
    static constexpr std::size_t kMinBytes = 16u << 20;
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr int kScreensKept = 2;
    static constexpr std::size_t kMinPixelBytes = 4u << 20;
    static constexpr std::size_t kMaxPixelBytes = 16u << 20;
    static constexpr std::size_t kBudgetFromOutput = 0;  // as maxBytes: follow the renderer's output
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // Prefetched pictures turned into textures at one BeginFrame: at most this many, and no more bytes
    // than this (but always one).
    static constexpr int kPrefetchPerFrame = 4;
    static constexpr std::size_t kPrefetchBytesPerFrame = 12u << 20;
    // Turned pictures that are not opaque, made by a worker with at least this many pixels, carry their soft
    // rule (KeptSoftShift, SoftShift), so the frame that first draws one does not work it out; smaller
    // ones are quick to measure where they are drawn.
    static constexpr int64_t kSoftRuleAheadPixels = 64 * 1024;
    // For pictures drawn straight (textures), only the very large: few of those fade, and the rest would
    // be measured for nothing while an opening makes its pictures.
    static constexpr int64_t kSoftRuleAheadTexturePixels = 1024 * 1024;
    // Background pictures handed to the workers at a time, and their pixels at most (but always one):
    // the rest wait their turn, so pictures being made never pile up in memory faster than frames turn
    // them into textures.
    static constexpr std::size_t kPrefetchInFlight = 4;
    static constexpr std::size_t kPrefetchInFlightBytes = 8u << 20;
    // A sprite that already has a texture (or turned pixels) of another size (it is being scaled, or the
    // window resized)
    // gets a texture of the new size only once that size has been asked for in two frames in a row, and
    // for at most this many sprites a frame, made by a worker; until it is done the nearest existing
    // texture is drawn stretched. So an animation does not rasterise a texture for every frame it
    // passes through, and no new size is rasterised on the main thread.
    static constexpr int kResizeBudgetPerFrame = 12;

    // Sprites are read from `content` as sprites/<name>.svg.
    SpriteCache(SDL_Renderer* renderer, const Resources& content, Log& log,
                std::size_t maxTextures = kMaxTextures, std::size_t maxBytes = kBudgetFromOutput);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite as a texture of w x h pixels (each side at least 1; both scaled down together when one
    // is above kMaxSide); null when the sprite cannot be had.
    SDL_Texture* Get(const std::string& name, int w, int h, bool desaturated = false);
    // One picture a screen draws: the arguments of a call to Get (or to Pixels, with `pixels`).
    struct Request {
        std::string name;
        int w = 0, h = 0;
        bool desaturated = false;
        bool pixels = false;
        friend bool operator==(const Request&, const Request&) = default;
    };
    // Makes every requested picture not yet kept, on the worker threads and the calling one, and waits
    // for them all: the next Get or Pixels of each finds it made. Broken sprites are reported as by Get.
    void Prepare(const std::vector<Request>& requests);
    // Starts making the requested pictures in the background (after any already started); see above.
    void Prefetch(const std::vector<Request>& requests);
    // Waits for every background picture and keeps those that fit (for tests and benchmarks).
    void FinishPrefetch();
    std::size_t prefetchPending() const { return jobs_.size() + prefetchQueue_.size(); }
    // Keeps the requested pictures (see Holding above); a request held already is not made twice.
    void Hold(const std::vector<Request>& requests);
    // Lets go of a hold on these (not yet made ones are not made ahead any more).
    void Unhold(const std::vector<Request>& requests);
    // Nothing is held any more: what was held counts as drawn by the coming frame, and the budget holds
    // again once a frame after that has not drawn it; what no worker has started is not made ahead.
    void Release();
    std::size_t heldCount() const { return held_.size(); }
    bool Held(const Request& request) const;
    // The sprite's pixels (ARGB8888, straight alpha) at w x h, for pictures drawn turned by our own
    // blender; kept in a cache of their own with its own memory budget. Null when the sprite cannot be
    // had. The surface stays valid until the next BeginFrame or Clear.
    const SDL_Surface* Pixels(const std::string& name, int w, int h, bool desaturated = false);
    // The sprite's pixels at exactly w x h when they are kept already (a turned picture, a held one),
    // counted as drawn by this frame; null otherwise (nothing is made). Valid as those from Pixels.
    const SDL_Surface* KeptPixels(const std::string& name, int w, int h, bool desaturated = false);
    // True for a texture from Get whose every pixel is fully opaque: drawn without blending when no
    // fade applies.
    static bool Opaque(SDL_Texture* texture);
    // The soft rule (see KeptSoftShift) of a texture from Get whose pixels were made by a worker with
    // it; -1 when it was not worked out there.
    static int SoftShift(SDL_Texture* texture);
    // The sprite's own proportions (its SVG size); empty when the sprite cannot be had.
    std::optional<Vec2> IntrinsicSize(const std::string& name);
    // Starts a new frame: the resizing rule above, the budget, and finished background pictures.
    void BeginFrame();
    // Keeps rasterised pixels in `dir` between runs (see SvgDiskCache); off until called, and an empty
    // folder switches it off again.
    void UseDiskCache(std::filesystem::path dir) { disk_ = SvgDiskCache(std::move(dir)); }
    int diskHits() const { return diskHits_; }  // pictures read back from the disk cache

    std::size_t textureCount() const { return textures_.size(); }
    std::size_t textureBytes() const { return textures_.cost(); }
    std::size_t pixelCount() const { return pixels_.size(); }
    std::size_t pixelBytes() const { return pixels_.cost(); }
    std::size_t maxBytes() const { return maxBytes_; }  // the texture budget now
    std::size_t maxPixelBytes() const { return maxPixelBytes_; }
    // Whether the texture or pixels of a request are kept, without touching the order (for tests).
    bool Has(const Request& request) const;
    int rasterisations() const { return rasterisations_; }  // since creation (for tests and benchmarks)
    int evictions() const { return evictions_; }            // textures and pixels let go for the budget
    // Pictures rasterised or read back from the disk cache on the main thread, and the times it waited
    // for a worker's picture (since creation; for tests and benchmarks).
    int madeHere() const { return madeHere_; }
    // True once this frame has made, or taken from the workers, a quarter of the texture budget or
    // more on demand (a new screen).
    bool MakingANewScreen() const { return (madeThisFrame_ + takenThisFrame_) * 4 >= maxBytes_; }
    int waits() const { return waits_; }
    void Clear();
    // Lets go of every texture and pixel set the current frame did not ask for, and of every picture
    // being made ahead (the system is short of memory). Returns how many pictures went.
    std::size_t KeepOnlyThisFrame();

    // A desaturated copy of an ARGB8888 surface, in place: each pixel's colour becomes its luma.
    static void Desaturate(SDL_Surface& argb8888);

private:
    void DropJobs();
    struct Source {
        bool ok = false;
        std::shared_ptr<const std::string> svg;  // shared with the workers making its pictures
        std::optional<Vec2> intrinsic;
    };
    struct Key {
        std::string name;
        int w = 0, h = 0;
        bool desaturated = false;
        bool pixels = false;  // for the pixels cache, not a texture
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        TexturePtr texture;
        uint64_t drawn = 0;  // the frame that last asked for it
    };
    struct PixelEntry {
        SurfacePtr surface;
        uint64_t drawn = 0;
        bool opaque = false;
    };
    struct Made;  // a picture made from its document: pixels or the reason it could not be
    struct Job;   // a picture being made on a worker

    Source* SourceFor(const std::string& name);
    static Made MakePixels(const std::string& svg, int w, int h, bool desaturated, const SvgDiskCache& disk);
    // Keeps what a job or the main thread made; null (the sprite reported and marked broken) on failure.
    // A picture made or read back: counted, or reported (once) when it could not be had.
    bool Counted(const Key& key, const Made& made);
    SDL_Texture* KeepTexture(const Key& key, Made made, bool ahead);
    const SDL_Surface* KeepPixels(const Key& key, Made made, bool ahead);
    void Broken(const std::string& name, Source& src, const std::string& error);
    SDL_Texture* NearestExisting(const std::string& name, bool desaturated, int w, int h);
    const SDL_Surface* NearestPixels(const std::string& name, bool desaturated, int w, int h);
    // A texture made from kept pixels of the same picture (a turned picture drawn straight for a frame:
    // no rasterising, no reading back); null when there are none.
    SDL_Texture* FromKeptPixels(const Key& key);
    // Hands in a job for the key (reading its document first); null when the sprite cannot be had or
    // the picture is already kept or being made.
    std::shared_ptr<Job> StartJob(const Request& request, bool prefetch);
    // The job's picture, waiting for a worker on it or making it here when none has started it.
    Made Finish(Job& job);
    // The job's picture kept (or the failure reported); the job is forgotten.
    void Settle(const Key& key, Made made, bool prefetch);
    // Hands the next waiting background pictures to the workers, within the in-flight bounds.
    void FeedWorkers();
    void Trim();
    // Before a picture of `bytes` is made on demand (see Room above).
    void MakeRoom(const Key& key, std::size_t bytes);
    // The budgets now: the set ones, or what is held when that is more.
    std::size_t TextureBudget() const;
    std::size_t PixelBudget() const;
    Made MakeHere(const Key& key, const Source& src);
    void FollowOutput();  // the budgets from the renderer's output size
    RasterPool& Pool();

    SDL_Renderer* renderer_;
    const Resources& content_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    std::size_t maxTextures_;
    bool budgetFromOutput_;
    std::size_t maxBytes_;
    std::size_t maxPixelBytes_;
    LruCache<Key, Entry, KeyHash> textures_;
    LruCache<Key, PixelEntry, KeyHash> pixels_;
    std::unordered_map<Key, uint64_t, KeyHash> resizeAsked_;  // new sizes of sprites: the frame last asked
    uint64_t frame_ = 1;
    int resizeBudget_ = kResizeBudgetPerFrame;
    int rasterisations_ = 0;
    SvgDiskCache disk_{std::filesystem::path{}};
    int diskHits_ = 0;
    int evictions_ = 0;
    int madeHere_ = 0;
    int waits_ = 0;
    std::unordered_set<Key, KeyHash> held_;
    std::unordered_set<Key, KeyHash> letGo_;  // let go this frame to make room
    std::size_t madeThisFrame_ = 0;           // bytes made on demand this frame
    std::size_t takenThisFrame_ = 0;          // bytes of background pictures finished on demand this frame
    std::unordered_map<Key, std::shared_ptr<Job>, KeyHash> jobs_;  // pictures being made, main thread only
    std::vector<Key> jobOrder_;                                    // in the order they were handed in
    std::deque<Request> prefetchQueue_;                            // not yet handed to the workers
    std::unique_ptr<RasterPool> pool_;  // last: its workers stop before anything else here goes
};

}  // namespace vx
