/*
 * Keeps pictures with a tint already multiplied in, so that drawing them again costs one blend per
 * pixel. BeginFrame opens each frame by advancing the frame counter and letting old pictures go;
 * Get then returns a baked picture, or notes the request and bakes on a second ask in the next
 * frame. Bake reads the texture back through a render target and multiplies the tint into the
 * pixels on the CPU, and Draw blends the result straight into a surface. The frame counter ties
 * these together: it decides both when a tint has held and which pictures must survive.
 */
#include "platform/sdl/TintCache.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/ScreenBudget.h"

namespace vx {

namespace {
constexpr std::size_t kMaxAsked = 8192;  // only the last frame's requests matter
constexpr int kBakeBandRows = 32;        // rows read back at a time while baking
}  // namespace

std::size_t TintCache::KeyHash::operator()(const Key& k) const {
    // Each value is mixed into the running hash, so the order of the fields matters: 20 x 10 and
    // 10 x 20 hash differently.
    uint64_t h = 0;
    for (uint64_t v :
         {static_cast<uint64_t>(static_cast<uint32_t>(k.w)),
          static_cast<uint64_t>(static_cast<uint32_t>(k.h)), k.content, static_cast<uint64_t>(k.tint)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
}

TintCache::TintCache(SDL_Renderer* renderer, std::size_t maxBytes, std::size_t maxTextures)
    : renderer_(renderer), maxBytes_(maxBytes), maxTextures_(std::max<std::size_t>(1, maxTextures)) {}

TintCache::~TintCache() = default;

// Pointers handed out by Get die here. The frame counter and the count of bakes carry on.
void TintCache::Clear() {
    baked_.clear();
    asked_.clear();
    bytes_ = 0;
}

std::size_t TintCache::budget() const {
    if (maxBytes_ != kBudgetFromOutput) return maxBytes_;
    return ScreenBudget(renderer_, 0.5, kMinBytes, kMaxBytes);
}

void TintCache::KeepOnlyThisFrame() {
    // Tints waiting for their second ask start over and need two more frames in a row.
    asked_.clear();
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second.used == frame_) {
            ++it;
            continue;
        }
        bytes_ -= it->second.bytes;
        it = baked_.erase(it);
    }
}

void TintCache::BeginFrame() {
    ++frame_;
    // Dropping the requests loses no picture: a tint that was about to bake just waits another
    // frame.
    if (asked_.size() > kMaxAsked) asked_.clear();
    const std::size_t maxBytes = budget();
    if (bytes_ <= maxBytes && baked_.size() <= maxTextures_) return;
    // Keys are copied out because the map has no order by age and is erased from in the loop
    // below.
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(baked_.size());
    for (const auto& [key, e] : baked_) byAge.emplace_back(e.used, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : byAge) {
        if (bytes_ <= maxBytes && baked_.size() <= maxTextures_) break;
        // With frame_ now 10, a picture used in frame 8 may go and one used in 9 stays. The list
        // is sorted by age, so the rest are as recent and the loop can stop, even over budget.
        if (used + 1 >= frame_) break;  // drawn in the frame before: still on screen
        auto it = baked_.find(key);
        bytes_ -= it->second.bytes;
        baked_.erase(it);
    }
}

namespace {
uint32_t Packed(TintCache::Tint t) {
    // One byte per channel, red on top, so different tints never share a key: 255, 128, 0, 255
    // gives 0xFF8000FF.
    return static_cast<uint32_t>(t.r) << 24 | static_cast<uint32_t>(t.g) << 16 |
           static_cast<uint32_t>(t.b) << 8 | t.a;
}
}  // namespace

bool TintCache::Has(int w, int h, uint64_t content, Tint tint) const {
    return baked_.count(Key{w, h, content, Packed(tint)}) != 0;
}

const TintCache::Baked* TintCache::Get(SDL_Texture* source, int w, int h, uint64_t content, Tint tint) {
    if (w <= 0 || h <= 0 || tint.plain() || tint.a == 0) return nullptr;
    const Key key{w, h, content, Packed(tint)};
    if (auto it = baked_.find(key); it != baked_.end()) {
        it->second.used = frame_;
        return &it->second.baked;
    }
    // Returns before the request is noted, so a lookup without a source does not count as an ask.
    if (!source) return nullptr;
    // Baked only once it has held: asked for in the frame before this one too.
    auto asked = asked_.find(key);
    if (asked == asked_.end()) {
        asked_.emplace(key, frame_);
        return nullptr;
    }
    // Asked in frame 7 and again in 8, it bakes in 8. A second ask within 7 changes nothing, and a
    // next ask in 9 restarts the wait, to bake in 10 at the earliest.
    if (asked->second + 1 != frame_) {
        asked->second = std::max(asked->second, frame_);
        return nullptr;
    }
    // Forgotten before the bake, so a failed one is not retried at once: the tint must be asked
    // for in two consecutive frames again.
    asked_.erase(asked);
    Baked made;
    if (!Bake(source, w, h, tint, made)) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(made.pixels->pitch) * static_cast<std::size_t>(h);
    bytes_ += bytes;
    ++bakes_;
    // Elements of an unordered_map stay put when it grows, so pointers returned earlier in the
    // frame survive this insertion.
    Entry& e = baked_[key];
    e.baked = std::move(made);
    e.bytes = bytes;
    e.used = frame_;
    return &e.baked;
}

bool TintCache::Bake(SDL_Texture* source, int w, int h, Tint tint, Baked& out) {
    // The texture's own pixels: copied unblended into a target of our own and read back, a band of rows
    // at a time (a target the size of the picture would hold it a third time meanwhile).
    const int band = std::min(h, kBakeBandRows);
    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, band));
    SurfacePtr px(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target || !px) return false;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    // Nothing on the source has been changed yet, so this failure has nothing to restore.
    if (SDL_SetRenderTarget(renderer_, target.get()) != 0) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // Without blending, the copy carries the source's alpha over unchanged.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    bool ok = true;
    for (int y = 0; ok && y < h; y += band) {
        // The last band may be shorter: a height of 70 is read as 32, 32 and 6 rows.
        const int rows = std::min(band, h - y);
        const SDL_Rect from{0, y, w, rows}, to{0, 0, w, rows};
        ok = SDL_RenderClear(renderer_) == 0 && SDL_RenderCopy(renderer_, source, &from, &to) == 0 &&
             SDL_RenderReadPixels(
                 renderer_, &to, SDL_PIXELFORMAT_ARGB8888,
                 static_cast<uint8_t*>(px->pixels) + static_cast<std::ptrdiff_t>(y) * px->pitch,
                 px->pitch) == 0;
    }
    // Reached after a failed band too, so the caller's texture gets its modulation back either
    // way. The render target is switched back before ours is destroyed on return.
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!ok) return false;

    // SDL's modulated blend, per pixel: colour and alpha multiplied by the tint (rounded down), then the
    // colour by that alpha when it is below 255. Done once here instead of at every copy.
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(px->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * px->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            uint32_t sa = ((p >> 24) * tint.a) / 255;
            uint32_t sr = (((p >> 16) & 0xFFu) * tint.r) / 255, sg = (((p >> 8) & 0xFFu) * tint.g) / 255,
                     sb = ((p & 0xFFu) * tint.b) / 255;
            // Source alpha 255 and red 255 with a tint of alpha 128 and red 200 give sa = 128 and
            // sr = 200, then 200 * 128 / 255 = 100. At alpha 255 the division would change
            // nothing.
            if (sa < 255) {
                opaque = false;
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
            }
            row[x] = sa << 24 | sr << 16 | sg << 8 | sb;
        }
    }
    out.pixels = std::move(px);
    out.opaque = opaque;
    return true;
}

bool TintCache::Draw(SDL_Surface& target, const SDL_Rect& clip, const Baked& baked, int x, int y) {
    const uint32_t f = target.format->format;
    if (!target.pixels || !baked.pixels || (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888))
        return false;
    const SDL_Surface& src = *baked.pixels;
    // The overlap of clip, picture and target. With x = -10 and a clip from 0, x0 is 0 and reading
    // starts at source column 10.
    const int x0 = std::max({clip.x, x, 0}), y0 = std::max({clip.y, y, 0});
    const int x1 = std::min({clip.x + clip.w, x + src.w, target.w}),
              y1 = std::min({clip.y + clip.h, y + src.h, target.h});
    // Nothing visible still counts as drawn; false is kept for targets this blend cannot handle.
    if (x0 >= x1 || y0 >= y1) return true;
    const bool keepAlpha = f == SDL_PIXELFORMAT_ARGB8888;
    for (int ty = y0; ty < y1; ++ty) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                              static_cast<std::ptrdiff_t>(ty) * target.pitch) +
                  x0;
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                                          static_cast<std::ptrdiff_t>(ty - y) * src.pitch) +
                        (x0 - x);
        for (int n = x1 - x0; n > 0; --n, ++d, ++s) {
            const uint32_t p = *s, sa = p >> 24;
            // Premultiplied colour is zero at zero alpha, so the target pixel would not change.
            if (sa == 0) continue;
            if (sa == 255) {
                *d = keepAlpha ? p : (p | (*d & 0xFF000000u));
                continue;
            }
            // Baked red 100 at alpha 128 over red 200: ia = 127, 127 * 200 / 255 = 99, sum 199.
            // Baked colour never exceeds its alpha, so a sum stays within 255 and cannot spill
            // into the next channel.
            const uint32_t q = *d, ia = 255 - sa;
            const uint32_t r = ((p >> 16) & 0xFFu) + ia * ((q >> 16) & 0xFFu) / 255;
            const uint32_t g = ((p >> 8) & 0xFFu) + ia * ((q >> 8) & 0xFFu) / 255;
            const uint32_t b = (p & 0xFFu) + ia * (q & 0xFFu) / 255;
            const uint32_t a = keepAlpha ? sa + ia * (q >> 24) / 255 : (q >> 24);
            *d = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return true;
}

}  // namespace vx
