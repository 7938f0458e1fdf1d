#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/sdl/PixelLanes.h"
#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/StretchBlend.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace vx {

namespace {

// Rounds to the nearest step: 0.5 gives 127.5 and so 128. The negated test sends NaN to 0 along
// with negative values, so the cast never sees a number outside 0 to 255.
Uint8 ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// The weights add up to 1, so white stays white and a grey keeps its value when desaturated.
float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The tint of a picture under the current looks.
Color Tint(const Color& c, float alpha, float shade, bool desaturate) {
    // Only alpha is scaled here; shade darkens the colour afterwards, on the grey too when
    // desaturated, so the two looks combine.
    Color out{c.r, c.g, c.b, c.a * alpha};
    if (desaturate) out.r = out.g = out.b = Luma(c);
    out.r *= shade;
    out.g *= shade;
    out.b *= shade;
    return out;
}

// Texture sizes for particles, in steps of a quarter octave: particles come in many sizes, and one
// texture serves every size up to 19% smaller.
int ParticleTextureSide(float px) {
    // Built once, on first use: 4, 5, 6, 7, 8, 10, 12 and so on, doubling every four steps. A 50
    // pixel particle gets the 54 texture, and so does any from just over 46 up to 54.
    static const std::array<int, 48> kSteps = [] {
        std::array<int, 48> steps{};
        double s = 4;
        for (int& v : steps) {
            v = static_cast<int>(std::ceil(s));
            s *= 1.189207115;
        }
        return steps;
    }();
    // The steps rise, so the first that is large enough is the smallest that fits. NaN fails each
    // comparison and falls through to the largest side.
    for (int v : kSteps)
        if (static_cast<float>(v) >= px) return std::min(v, SpriteCache::kMaxSide);
    return SpriteCache::kMaxSide;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    return DamageTracker::Intersect(a, b);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// SDL's blended fill of a row of `n` pixels: the shade premultiplied by its alpha (`over`, in the
// lanes Spread gives: blue, red, green, alpha), plus what is there times the rest (`rest`, 255 minus
// the alpha) over 255, rounded down, each channel in a 16-bit lane, two pixels at a time (on the vector
// unit where the machine has one). A target without an alpha of its own gets 0 in its top byte, as SDL
// leaves it.
void FillRow(uint32_t* p, int n, uint32_t shade, uint32_t rest, bool argb) {
    using lanes::U16x8;
    using lanes::U8x8;
    const U16x8 over = lanes::Widen(shade | uint64_t{shade} << 32);
    const auto r = static_cast<uint16_t>(rest);
    const uint64_t keep = argb ? ~uint64_t{0} : 0x00FFFFFF00FFFFFFull;
    int i = 0;
    for (; i + 1 < n; i += 2) {
        uint64_t pair;
        std::memcpy(&pair, p + i, 8);
        const U16x8 q = lanes::FloorDiv255(lanes::Widen(pair) * r) + over;
        const U8x8 out = __builtin_convertvector(q, U8x8);
        std::memcpy(&pair, &out, 8);
        pair &= keep;
        std::memcpy(p + i, &pair, 8);
    }
    if (i < n) {
        const uint32_t d = p[i];
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (rest * ((d >> shift) & 0xFFu) / 255 + ((shade >> shift) & 0xFFu)) << shift;
        p[i] = argb ? out : out & 0x00FFFFFFu;
    }
}

// An identity built from everything that decides an item's pixels.
class IdHash {
public:
    // Each value is mixed into the running state, so the order of the calls counts: the same
    // values added in another order give another id.
    void Add(uint64_t v) {
        h_ += v + 0x9E3779B97F4A7C15ull;
        h_ = (h_ ^ (h_ >> 30)) * 0xBF58476D1CE4E5B9ull;
        h_ = (h_ ^ (h_ >> 27)) * 0x94D049BB133111EBull;
        h_ ^= h_ >> 31;
    }
    // Hashes the bit pattern, not the value: 0 and -0 get different ids, which at worst costs a
    // needless redraw.
    void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    // Going through uint32_t keeps a negative number from spreading its sign over the upper half.
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void Add(const SDL_Rect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.w);
        Add(r.h);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0;
};

// What a sprite's pixels are at a given size: its name and its look (a baked tint must never be taken
// from the normal look for the desaturated one, even should the two come to share a texture's address).
uint64_t SpriteContent(const std::string& name, bool desaturated) {
    IdHash h;
    h.Add(static_cast<uint64_t>(std::hash<std::string>{}(name)));
    h.Add(static_cast<uint64_t>(desaturated));
    return h.value();
}

}  // namespace

SceneRenderer::SceneRenderer(SdlContext& context) : ctx_(context), tints_(context.renderer()) {}

void SceneRenderer::ReleaseMemory(const GameObject* root) {
    if (root) {
        Invalidate();
        Render(*root);
    }
    ctx_.sprites().KeepOnlyThisFrame();
    ctx_.text().KeepOnlyThisFrame();
    tints_.KeepOnlyThisFrame();
    glows_.clear();
    stretch_.clear();
    Invalidate();
}

std::size_t SceneRenderer::glowSampleBytes() const {
    std::size_t bytes = 0;
    for (const GlowSamples& g : glows_) bytes += g.px.capacity() * sizeof(uint32_t);
    return bytes;
}

std::size_t SceneRenderer::fadingBytes() const {
    std::size_t bytes = 0;
    for (const FadingPixels& f : fading_) {
        if (f.pixels)
            bytes += static_cast<std::size_t>(f.pixels->pitch) * static_cast<std::size_t>(f.pixels->h);
        bytes += (f.cells.capacity() + f.tinted.capacity()) * sizeof(uint32_t);
    }
    return bytes;
}

float SceneRenderer::ParticleAlpha(float startAlpha, float fadeIn, float age, float life) {
    return ParticleAlphaAt(startAlpha, fadeIn, age, life);
}

// Forgets the last frame's marks whichever way the switch goes, so the next tracked frame is not
// compared with a frame from before the switch.
void SceneRenderer::SetDamageTracking(bool on) {
    tracking_ = on;
    tracker_.Reset();
}

bool SceneRenderer::Render(const GameObject& root) {
    SDL_Renderer* r = ctx_.renderer();
    stats_ = {};
    if (ctx_.textureGeneration() != textureGeneration_) {
        // The GPU lost its textures: what this renderer made from them goes too.
        textureGeneration_ = ctx_.textureGeneration();
        tints_.Clear();
        fading_.clear();
        stretch_.clear();
        glows_.clear();
        under_ = {};
        tracker_.Reset();
    }
    viewport_ = ctx_.Viewport();
    canvasToOutput_ = viewport_.CanvasToOutput();
    ctx_.sprites().BeginFrame();
    ctx_.text().BeginFrame();
    tints_.BeginFrame();
    items_.clear();
    layouts_.clear();

    int ow = 0, oh = 0;
    ctx_.OutputSize(ow, oh);
    SDL_Rect canvas{0, 0, 0, 0};
    if (!viewport_.empty()) viewport_.CanvasPixels(canvas.x, canvas.y, canvas.w, canvas.h);
    // A new output size or viewport, or an output that lost its pixels, is drawn whole.
    if (ow != outW_ || oh != outH_ || !SameRect(canvas, canvasPx_) || ctx_.TakeLostPixels()) {
        tracker_.Reset();
        outW_ = ow;
        outH_ = oh;
        canvasPx_ = canvas;
    }
    ++frame_;
    std::erase_if(fading_, [this](const FadingPixels& f) { return f.used + kFadingKept < frame_; });
    std::erase_if(glows_, [this](const GlowSamples& g) { return g.used + kFadingKept < frame_; });
    std::erase_if(stretch_, [this](const StretchCopy& c) { return c.used + kFadingKept < frame_; });
    nextHeldQuads_.clear();
    nextDrawnSizes_.clear();
    if (!viewport_.empty() && canvas.w > 0 && canvas.h > 0) {
        GatherSurround(SDL_Rect{0, 0, std::max(0, ow), std::max(0, oh)}, canvas);
        State st;
        st.clip = canvas;
        Visit(root, st);
    }
    heldQuads_.swap(nextHeldQuads_);
    drawnSizes_.swap(nextDrawnSizes_);

    const SDL_Rect output{0, 0, std::max(0, ow), std::max(0, oh)};
    FreezeUnderCover(output);
    stats_.items = static_cast<int>(items_.size());
    // A GPU renderer's output is not kept between frames (its back buffer is undefined after a
    // present), and the GPU draws a whole frame for little: it is drawn whole every frame rather than
    // through a retained target texture, which would add a full-screen copy to every frame.
    const bool retained = tracking_ && ctx_.KeepsPixels();
    std::vector<SDL_Rect> damage;
    if (retained) {
        std::vector<DamageTracker::Mark> marks;
        marks.reserve(items_.size());
        for (const Item& it : items_) marks.push_back({it.id, it.bounds});
        damage = tracker_.Compare(std::move(marks), output);
        // A cover that came the frame after another (a shade or a flash fading) kept no picture of
        // what lies under it; once it holds, what it covers is drawn once more and kept.
        if (cover_ >= 0 && !keepUnder_ && coverCame_ != frame_ && !CoverHides()) {
            keepUnder_ = true;
            damage.push_back(items_[static_cast<std::size_t>(cover_)].bounds);
            DamageTracker::Merge(damage);
        }
    } else if (!ctx_.KeepsPixels()) {
        // Drawn whole, but only when something changed: a frame where nothing did is not drawn
        // (nor presented), and the output goes on showing the last one.
        std::vector<DamageTracker::Mark> marks;
        marks.reserve(items_.size());
        for (const Item& it : items_) marks.push_back({it.id, it.bounds});
        if (tracker_.Compare(std::move(marks), output).empty() && !showRedraw_) return false;
        damage.assign(1, output);
    } else {
        tracker_.Reset();
        damage.assign(1, output);
    }
    const bool whole = !retained || (damage.size() == 1 && Contains(damage.front(), output));
    // Nothing changed: the output already shows this frame (outlines of the last redraw included).
    if (!whole && damage.empty()) return false;
    std::vector<SDL_Rect> shown;  // what changed in the scene, outlined with --show-redraw
    if (!whole) {
        CoverWholeItems(damage);
        if (showRedraw_) shown = damage;
        if (!outlined_.empty()) {  // last frame's outlines are drawn over
            damage.insert(damage.end(), outlined_.begin(), outlined_.end());
            DamageTracker::Merge(damage);
            CoverWholeItems(damage);
        }
    } else if (showRedraw_) {
        shown.assign(1, output);
    }
    outlined_.clear();

    SDL_RenderSetClipRect(r, nullptr);
    appliedClip_ = {0, 0, -1, -1};
    // The picture under a cover is kept only where the output keeps its pixels (and is drawn whole
    // when the frame is). Under a cover that hides all it lies over there is nothing to keep: the
    // cover's own colour is filled again.
    const bool hides = CoverHides();
    if (!retained || hides) under_ = {};
    const std::vector<uint64_t> underIds = retained ? UnderIds() : std::vector<uint64_t>{};
    const bool underKept =
        retained && cover_ >= 0 &&
        (hides || (under_.pixels && SameRect(under_.rect, items_[cover_].bounds) && under_.ids == underIds));
    if (whole) {
        SDL_SetRenderDrawColor(r, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF,
                               kLetterboxRgb & 0xFF, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        DrawArea(output, true, underKept, underIds);
        stats_.full = true;
        stats_.rects = 1;
        stats_.pixels = static_cast<int64_t>(output.w) * output.h;
    } else {
        for (const SDL_Rect& area : damage) {
            ApplyClip(area);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF,
                                   kLetterboxRgb & 0xFF, 255);
            SDL_RenderFillRect(r, &area);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            DrawArea(area, false, underKept, underIds);
            stats_.pixels += static_cast<int64_t>(area.w) * area.h;
        }
        stats_.rects = static_cast<int>(damage.size());
    }
    if (!shown.empty() && retained) Outline(shown);
    SDL_RenderSetClipRect(r, nullptr);
    appliedClip_ = {0, 0, -1, -1};
    return true;
}

// Paints the items of the last Render again without walking the scene. The sprite names those
// items point at must still exist, so the scene may not drop them in between. The tracker is left
// alone: its marks still describe what is on the output.
void SceneRenderer::RedrawWhole() {
    SDL_Renderer* r = ctx_.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    appliedClip_ = {0, 0, -1, -1};
    SDL_SetRenderDrawColor(r, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF, kLetterboxRgb & 0xFF,
                           255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    DrawItems(SDL_Rect{0, 0, std::max(0, outW_), std::max(0, outH_)}, true);
    outlined_.clear();
    SDL_RenderSetClipRect(r, nullptr);
    appliedClip_ = {0, 0, -1, -1};
}

void SceneRenderer::CoverWholeItems(std::vector<SDL_Rect>& damage) const {
    bool grown = true;
    while (grown) {
        grown = false;
        for (SDL_Rect& area : damage)
            for (const Item& it : items_) {
                if (it.exact || !DamageTracker::Overlap(it.bounds, area)) continue;
                if (Contains(area, it.bounds)) continue;
                area = DamageTracker::Union(area, it.bounds);
                grown = true;
            }
        if (grown) DamageTracker::Merge(damage);
    }
}

// Draws a border two pixels thick, inside each rectangle, so that repainting the same rectangle
// next time removes it completely.
void SceneRenderer::Outline(const std::vector<SDL_Rect>& rects) {
    SDL_Renderer* r = ctx_.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    appliedClip_ = {0, 0, -1, -1};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (kRedrawOutlineRgb >> 16) & 0xFF, (kRedrawOutlineRgb >> 8) & 0xFF,
                           kRedrawOutlineRgb & 0xFF, 255);
    for (const SDL_Rect& area : rects) {
        SDL_RenderDrawRect(r, &area);
        // The second ring needs an inside: a rectangle two pixels wide or high is already filled
        // by the first.
        if (area.w > 2 && area.h > 2) {
            const SDL_Rect inner{area.x + 1, area.y + 1, area.w - 2, area.h - 2};
            SDL_RenderDrawRect(r, &inner);
        }
        outlined_.push_back(area);  // drawn over next frame
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawItems(const SDL_Rect& area, bool whole, std::size_t from, std::size_t to) {
    to = std::min(to, items_.size());
    for (std::size_t i = from; i < to; ++i) {
        const Item& it = items_[i];
        if (whole) {
            DrawItem(it, it.clip);
        } else if (DamageTracker::Overlap(it.bounds, area)) {
            DrawItem(it, Intersect(it.clip, area));
        }
    }
}

void SceneRenderer::DrawArea(const SDL_Rect& area, bool whole, bool underKept,
                             const std::vector<uint64_t>& underIds) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (cover_ < 0 || !target || !tracking_ || !ctx_.KeepsPixels()) {
        DrawItems(area, whole);
        return;
    }
    const auto cover = static_cast<std::size_t>(cover_);
    const SDL_Rect s = items_[cover].bounds;
    if (underKept && DamageTracker::Overlap(area, s)) {
        // What lies under the cover, and the cover, come back as they were kept. What lies wholly
        // inside it is not drawn at all, and what reaches out of it is drawn only out of it where
        // it can be clipped.
        const SDL_Rect in = Intersect(area, s);
        SDL_Rect beside[4];
        int pieces = 0;
        if (in.y > area.y) beside[pieces++] = {area.x, area.y, area.w, in.y - area.y};
        if (in.y + in.h < area.y + area.h)
            beside[pieces++] = {area.x, in.y + in.h, area.w, area.y + area.h - in.y - in.h};
        if (in.x > area.x) beside[pieces++] = {area.x, in.y, in.x - area.x, in.h};
        if (in.x + in.w < area.x + area.w)
            beside[pieces++] = {in.x + in.w, in.y, area.x + area.w - in.x - in.w, in.h};
        for (std::size_t i = 0; i <= cover; ++i) {
            const Item& it = items_[i];
            if (Contains(s, it.bounds) || !DamageTracker::Overlap(it.bounds, area)) continue;
            if (!it.exact) {
                DrawItem(it, whole ? it.clip : Intersect(it.clip, area));
                continue;
            }
            for (int p = 0; p < pieces; ++p)
                if (DamageTracker::Overlap(it.bounds, beside[p])) DrawItem(it, Intersect(it.clip, beside[p]));
        }
        if (CoverHides())
            DrawItem(items_[cover], Intersect(items_[cover].clip, in));
        else
            CopyUnder(*target, in, false);
        ++stats_.draws;
    } else {
        DrawItems(area, whole, 0, cover + 1);
        if (Contains(area, s) && keepUnder_ && !CoverHides()) {  // drawn whole: kept for the frames to come
            CopyUnder(*target, s, true);
            under_.rect = s;
            under_.ids = underIds;
        }
    }
    DrawItems(area, whole, cover + 1);
}

void SceneRenderer::CopyUnder(SDL_Surface& target, const SDL_Rect& rect, bool keep) {
    const SDL_Rect r = Intersect(rect, SDL_Rect{0, 0, target.w, target.h});
    if (r.w <= 0 || r.h <= 0) return;
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return;
    if (keep) {
        if (!under_.pixels || under_.pixels->w != r.w || under_.pixels->h != r.h)
            under_.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, target.format->format));
        under_.ids.clear();
    }
    SDL_Surface* kept = under_.pixels.get();
    const SDL_Rect& from = keep ? r : under_.rect;  // the kept picture's place on the output
    if (kept && (keep || Contains(from, r))) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            auto* out = static_cast<uint8_t*>(target.pixels) + static_cast<std::ptrdiff_t>(y) * target.pitch +
                        static_cast<std::ptrdiff_t>(r.x) * 4;
            auto* in = static_cast<uint8_t*>(kept->pixels) +
                       static_cast<std::ptrdiff_t>(y - from.y) * kept->pitch +
                       static_cast<std::ptrdiff_t>(r.x - from.x) * 4;
            if (keep)
                std::memcpy(in, out, static_cast<std::size_t>(r.w) * 4);
            else
                std::memcpy(out, in, static_cast<std::size_t>(r.w) * 4);
        }
    }
    if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
}

std::vector<uint64_t> SceneRenderer::UnderIds() const {
    std::vector<uint64_t> ids;
    if (cover_ < 0) return ids;
    const SDL_Rect& s = items_[static_cast<std::size_t>(cover_)].bounds;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(cover_); ++i)
        if (DamageTracker::Overlap(items_[i].bounds, s)) ids.push_back(items_[i].id);
    return ids;
}

bool SceneRenderer::CoverHides() const {
    if (cover_ < 0) return false;
    const Item& c = items_[static_cast<std::size_t>(cover_)];
    if (ToByte(c.tint.a) != 255 || Turned(c.q)) return false;
    // Where SDL fills: the rectangle cut to whole pixels (as in FillInBands).
    const float left = c.q.cx - c.q.w * 0.5f, top = c.q.cy - c.q.h * 0.5f;
    const SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), std::max(static_cast<int>(c.q.w), 1),
                        std::max(static_cast<int>(c.q.h), 1)};
    return Contains(Intersect(rect, c.clip), c.bounds);
}

int SceneRenderer::FindCover(const SDL_Rect& output) const {
    const int64_t half = static_cast<int64_t>(output.w) * output.h / 2;
    for (std::size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        if (it.kind == Item::Kind::Fill && ToByte(it.tint.a) >= kCoverAlpha &&
            static_cast<int64_t>(it.bounds.w) * it.bounds.h >= half)
            return static_cast<int>(i);
    }
    return -1;
}

void SceneRenderer::FreezeUnderCover(const SDL_Rect& output) {
    const int found = FindCover(output);
    if (found < 0) {
        Thaw();
        return;
    }
    const SDL_Rect s = items_[static_cast<std::size_t>(found)].bounds;
    // Reaching under the cover: frozen (with what of it shows beside the cover, so the picture kept
    // under the cover stays true). What lies wholly beside it (a bar above a shade) goes on.
    auto under = [&s](const Item& it) { return DamageTracker::Overlap(it.bounds, s); };
    const uint64_t coverId = items_[static_cast<std::size_t>(found)].id;
    if (cover_ >= 0 && coverId == coverId_) {
        std::vector<Item> items;
        items.reserve(items_.size() + frozen_.size());
        bool placed = false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(found); ++i) {
            if (!under(items_[i])) {
                items.push_back(items_[i]);
                continue;
            }
            if (!placed) items.insert(items.end(), frozen_.begin(), frozen_.end());
            placed = true;
        }
        if (!placed) items.insert(items.end(), frozen_.begin(), frozen_.end());
        cover_ = static_cast<int>(items.size());
        items.insert(items.end(), items_.begin() + found, items_.end());
        items_.swap(items);
        return;
    }
    // A new cover (or one that moved or changed): what lies under it now is what stays.
    Thaw();
    cover_ = found;
    coverId_ = coverId;
    // One changing frame after frame would not keep its picture long enough to use it.
    keepUnder_ = coverCame_ == 0 || coverCame_ + 1 != frame_;
    coverCame_ = frame_;
    for (std::size_t i = 0; i < static_cast<std::size_t>(found); ++i) {
        if (!under(items_[i])) continue;
        Item it = items_[i];
        if (it.sprite) it.sprite = &frozenNames_.emplace_back(*it.sprite);
        it.baked = nullptr;  // a baked tint lasts a frame or two; the modulated copy gives its pixels
        frozen_.push_back(it);
    }
    frozenLayouts_ = layouts_;
}

void SceneRenderer::Thaw() {
    cover_ = -1;
    frozen_.clear();
    frozenNames_.clear();
    frozenLayouts_.clear();
    under_ = {};
}

void SceneRenderer::DrawItem(const Item& it, const SDL_Rect& clip) {
    switch (it.kind) {
        case Item::Kind::Fill:
            Fill(it.q, it.tint, clip);
            break;
        case Item::Kind::White:
            Copy(ctx_.white(), it.q, it.tint, clip);
            break;
        case Item::Kind::Sprite:
            if (it.fading && DrawFading(it, clip)) break;
            if (!it.baked || !DrawBaked(it, clip))
                Copy(ctx_.sprites().Get(*it.sprite, it.pw, it.ph, it.desaturate), it.q, it.tint, clip);
            break;
        case Item::Kind::Turned:
            if (it.stretched) {
                if (DrawStretched(StretchPixels(*it.sprite, it.desaturate, it.content, it.pw, it.ph, nullptr),
                                  it.q, it.tint, clip, it.bounds, it.repeatEdges)) {
                    if (it.resizing) ++stats_.resizedBlends;
                    break;
                }
            } else if (ctx_.SoftwareTarget() &&
                       DrawTurned(ctx_.sprites().Pixels(*it.sprite, it.pw, it.ph, it.desaturate), it.q,
                                  it.tint, clip, it.reach, it.bounds,
                                  it.reach > 0 && !it.resizing ? it.id : 0, it.content)) {
                if (it.resizing) ++stats_.resizedBlends;
                break;
            }
            Copy(ctx_.sprites().Get(*it.sprite, it.pw, it.ph, it.desaturate), it.q, it.tint, clip);
            break;
        case Item::Kind::Line: {
            if (it.baked && DrawBaked(it, clip)) break;
            const TextRenderer::LineTexture lt = ctx_.text().Texture(*it.segment, it.outline);
            Copy(lt.texture, it.q, it.tint, clip, lt.w, lt.h);
            break;
        }
    }
}

// Skips the SDL call while the clip stays the same, as it does for runs of items under one mask.
// Code that sets the clip directly must also reset appliedClip_, or the next item could be drawn
// under a wrong clip.
void SceneRenderer::ApplyClip(const SDL_Rect& clip) {
    if (SameRect(clip, appliedClip_)) return;
    SDL_RenderSetClipRect(ctx_.renderer(), &clip);
    appliedClip_ = clip;
}

void SceneRenderer::Add(Item item, const void* source, int sourceW, int sourceH, uint64_t content) {
    // (source is the texture for sprites and lines)
    const Quad& q = item.q;
    const bool turned = Turned(q);
    // SDL places a copy on whole pixels and filters a pixel beyond its edges; a turned picture is
    // placed on whole pixels first (up to a pixel away) and then filtered.
    const int pad = turned ? 3 : 1;
    const int x0 = static_cast<int>(std::floor(q.x0)) - pad, y0 = static_cast<int>(std::floor(q.y0)) - pad;
    const int x1 = static_cast<int>(std::ceil(q.x1)) + pad, y1 = static_cast<int>(std::ceil(q.y1)) + pad;
    item.bounds = Intersect(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, item.clip);
    if (item.kind == Item::Kind::Turned && item.reach > 0 && sourceW > 0 && sourceH > 0) {
        // Only the disc of its pixels that are not clear (and the filter's reach past it).
        const float scale = std::max(q.w / static_cast<float>(sourceW), q.h / static_cast<float>(sourceH));
        const float r = (item.reach + 1.5f) * scale + static_cast<float>(pad);
        const int dx0 = static_cast<int>(std::floor(q.cx - r)), dy0 = static_cast<int>(std::floor(q.cy - r));
        const int dx1 = static_cast<int>(std::ceil(q.cx + r)), dy1 = static_cast<int>(std::ceil(q.cy + r));
        item.bounds = Intersect(item.bounds, SDL_Rect{dx0, dy0, dx1 - dx0, dy1 - dy0});
    }
    if (item.bounds.w <= 0 || item.bounds.h <= 0) return;

    // An upright picture at its own size is copied pixel for pixel (PlaceUpright); any other copy is
    // resampled from the part left inside the clip, so a smaller clip would move its samples.
    switch (item.kind) {
        case Item::Kind::Fill:
            item.exact = true;
            break;
        case Item::Kind::Turned:
            // Our own blend gives each pixel the same inside any clip; SDL's turned copy does not.
            item.exact = ctx_.SoftwareTarget() != nullptr;
            break;
        case Item::Kind::White:
            item.exact = false;
            break;
        case Item::Kind::Sprite:
        case Item::Kind::Line:
            item.exact = !turned && PlaceUpright(q, sourceW, sourceH).pixelForPixel;
            break;
    }

    // A copy drawn pixel for pixel with a tint that has held is drawn from its pixels with the tint
    // baked in (a GPU tints for nothing; SDL's software blit modulates slowly).
    if ((item.kind == Item::Kind::Sprite || item.kind == Item::Kind::Line) && item.exact && !turned &&
        ctx_.KeepsPixels() && ctx_.SoftwareTarget()) {
        const TintCache::Tint tint{ToByte(item.tint.r), ToByte(item.tint.g), ToByte(item.tint.b),
                                   ToByte(item.tint.a)};
        auto* tex = static_cast<SDL_Texture*>(const_cast<void*>(source));
        // Where the copy would land (PlaceUpright), pixel for pixel.
        const UprightPixels at = PlaceUpright(q, sourceW, sourceH);
        if (const TintCache::Baked* baked = tints_.Get(tex, sourceW, sourceH, content, tint)) {
            item.bx = at.x;
            item.by = at.y;
            item.baked = baked;
            source = baked;
        } else if (item.kind == Item::Kind::Sprite && tint.a < 255 &&
                   static_cast<int64_t>(sourceW) * sourceH >= kBandPixels) {
            item.fading = true;
            item.bx = at.x;
            item.by = at.y;
        }
    }
    item.content = content;

    IdHash h;
    h.Add(static_cast<uint64_t>(item.kind));
    h.Add(q.cx);
    h.Add(q.cy);
    h.Add(q.w);
    h.Add(q.h);
    h.Add(q.angle);
    h.Add(static_cast<uint64_t>(q.flip));
    h.Add(static_cast<uint64_t>(ToByte(item.tint.r)) | static_cast<uint64_t>(ToByte(item.tint.g)) << 8 |
          static_cast<uint64_t>(ToByte(item.tint.b)) << 16 |
          static_cast<uint64_t>(ToByte(item.tint.a)) << 24);
    h.Add(item.clip);
    h.Add(item.bounds);
    h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source)));
    h.Add(sourceW);
    h.Add(sourceH);
    h.Add(content);
    h.Add(item.pw);
    h.Add(item.ph);
    h.Add(static_cast<uint64_t>(item.desaturate));
    h.Add(item.reach);
    h.Add(item.outline);
    h.Add(item.snapW);
    h.Add(item.snapH);
    item.id = h.value();
    items_.push_back(item);
}

// Takes a quad that has passed MakeQuad and Visible. A straight one becomes a Fill with no source;
// a turned one stretches the white texture, since a plain fill has no angle.
void SceneRenderer::AddFill(const Quad& q, Color rgba, const State& st) {
    if (ToByte(rgba.a) == 0) return;
    Item it;
    it.kind = Turned(q) ? Item::Kind::White : Item::Kind::Fill;  // a turned shade is a turned white pixel
    it.q = q;
    it.tint = rgba;
    it.clip = st.clip;
    Add(it, it.kind == Item::Kind::White ? ctx_.white() : nullptr, 1, 1, 0);
}

void SceneRenderer::Visit(const GameObject& obj, const State& parent) {
    if (!obj.activeSelf() || obj.destroyPending()) return;
    if (parent.depth >= kMaxDepth) {
        if (!depthReported_)
            ctx_.log().Error("render: the scene is nested deeper than " + std::to_string(kMaxDepth) +
                             " levels at " + QuoteForLog(obj.Path()) + "; deeper objects are not drawn");
        depthReported_ = true;
        return;
    }
    ++stats_.objects;
    State st = parent;
    st.depth = parent.depth + 1;

    const DrawLooks looks = LooksOf(obj);
    const Button* button = looks.button;
    st.alpha *= looks.GroupAlpha();
    if (looks.Disabled()) {
        st.desaturate = true;
        st.alpha *= kDisabledAlpha;
    }
    if (!(st.alpha > 0)) return;  // nothing below can show

    const RectTransform& rt = obj.rect();
    if (button && button->pressed()) {
        const Vec2 c = (st.extra * rt.toCanvas).Apply(rt.localRect.Center());
        st.extra = Affine::Translate(c.x, c.y) * Affine::Scale(kPressedScale, kPressedScale) *
                   Affine::Translate(-c.x, -c.y) * st.extra;
        st.shade *= kPressedShade;
    }
    const Affine m = canvasToOutput_ * st.extra * rt.toCanvas;

    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            GatherImage(*image, rt, m, st);
            // A new screen's pictures being made: the picture kept under a shade goes before more
            // come, rather than being held beside them and their copies (kept again once drawn, when
            // the shade stays).
            if (under_.pixels && ctx_.sprites().MakingANewScreen()) {
                under_ = {};
                keepUnder_ = false;
                ++stats_.underGone;
            }
        } else if (auto* text = dynamic_cast<const Text*>(c.get()))
            GatherText(*text, rt, m, st);
        else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()))
            GatherParticles(*ps, rt, m, st);
    }

    if (looks.mask) {
        Quad q;
        if (!MakeQuad(rt.localRect, m, q)) return;
        const int x0 = static_cast<int>(std::floor(q.x0 + 0.001f)),
                  y0 = static_cast<int>(std::floor(q.y0 + 0.001f));
        const int x1 = static_cast<int>(std::ceil(q.x1 - 0.001f)),
                  y1 = static_cast<int>(std::ceil(q.y1 - 0.001f));
        st.clip = Intersect(st.clip, SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        if (st.clip.w <= 0 || st.clip.h <= 0) return;
    }
    for (std::size_t i = 0; i < obj.childCount(); ++i)
        if (const GameObject* ch = obj.child(i)) Visit(*ch, st);
}

bool SceneRenderer::MakeQuad(const Rect& local, const Affine& m, Quad& q) {
    return MakeOutputQuad(local, m, q);
}

// A quad that merely touches an edge is outside: with a clip from 0 to 100, one starting at x 100
// is culled. NaN coordinates fail the comparisons and are culled too.
bool SceneRenderer::Visible(const Quad& q, const State& st) {
    const bool in = q.x1 > static_cast<float>(st.clip.x) && q.y1 > static_cast<float>(st.clip.y) &&
                    q.x0 < static_cast<float>(st.clip.x + st.clip.w) &&
                    q.y0 < static_cast<float>(st.clip.y + st.clip.h);
    if (!in) ++stats_.culled;
    return in;
}

void SceneRenderer::Copy(SDL_Texture* tex, const Quad& q, Color rgba, const SDL_Rect& clip, int snapW,
                         int snapH) {
    const Uint8 a = ToByte(rgba.a);
    if (!tex || a == 0) return;
    ApplyClip(clip);
    SDL_SetTextureColorMod(tex, ToByte(rgba.r), ToByte(rgba.g), ToByte(rgba.b));
    SDL_SetTextureAlphaMod(tex, a);
    const bool straight = !q.flip && std::fabs(q.angle) < 0.01f;
    // A fully opaque picture (every background) that nothing fades is copied, not blended.
    if (SpriteCache::Opaque(tex))
        SDL_SetTextureBlendMode(tex, straight && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (straight) {
        // On whole pixels, the same ones with every renderer (glyphs and sprites at their own size
        // pixel for pixel, so they stay crisp).
        if (snapW <= 0 || snapH <= 0) SDL_QueryTexture(tex, nullptr, nullptr, &snapW, &snapH);
        const UprightPixels p = PlaceUpright(q, snapW, snapH);
        if (p.w <= 0 || p.h <= 0) return;
        const SDL_Rect dst{p.x, p.y, p.w, p.h};
        SDL_RenderCopy(ctx_.renderer(), tex, nullptr, &dst);
    } else {
        const SDL_FRect dst{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
        SDL_RenderCopyExF(ctx_.renderer(), tex, nullptr, &dst, q.angle, nullptr,
                          q.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    ++stats_.draws;
}

bool SceneRenderer::Turned(const Quad& q) {
    return IsTurned(q);
}

// An opaque fill simply overwrites, so SDL does it; a translucent one has to read each pixel, and
// large ones go to FillInBands first.
void SceneRenderer::Fill(const Quad& q, Color rgba, const SDL_Rect& clip) {
    const Uint8 a = ToByte(rgba.a);
    if (a == 0) return;
    if (a < 255 && FillInBands(q, rgba, clip)) {
        ++stats_.draws;
        return;
    }
    ApplyClip(clip);
    SDL_Renderer* r = ctx_.renderer();
    SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, ToByte(rgba.r), ToByte(rgba.g), ToByte(rgba.b), a);
    const SDL_FRect dst{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
    SDL_RenderFillRectF(r, &dst);
    // Puts back the blend mode that the rest of the drawing leaves set.
    if (a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    ++stats_.draws;
}

bool SceneRenderer::FillInBands(const Quad& q, Color rgba, const SDL_Rect& clip) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (!target) return false;
    // Where SDL fills: the rectangle cut to whole pixels, at least one pixel each way.
    const float left = q.cx - q.w * 0.5f, top = q.cy - q.h * 0.5f;
    const SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), std::max(static_cast<int>(q.w), 1),
                        std::max(static_cast<int>(q.h), 1)};
    const SDL_Rect area = Intersect(Intersect(rect, clip), SDL_Rect{0, 0, target->w, target->h});
    if (static_cast<int64_t>(area.w) * area.h < kBandPixels) return false;
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // SDL's blended fill: the shade premultiplied by its alpha, plus what is there times the rest.
    const uint32_t sa = ToByte(rgba.a), inva = 255 - sa;
    const uint32_t sr = ToByte(rgba.r) * sa / 255, sg = ToByte(rgba.g) * sa / 255,
                   sb = ToByte(rgba.b) * sa / 255;
    const uint32_t shade = sa << 24 | sr << 16 | sg << 8 | sb;
    const bool argb = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!bands_) bands_ = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(kBandThreads));
    const int bands = std::clamp(area.h / 32, 1, 4 * (bands_->threads() + 1));
    bands_->Run(bands, [&](int i) {
        const int y0 = area.y + area.h * i / bands, y1 = area.y + area.h * (i + 1) / bands;
        for (int y = y0; y < y1; ++y)
            FillRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * target->pitch) +
                        area.x,
                    area.w, shade, inva, argb);
    });
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

// The tint is already in the baked pixels, so only the place and the clip are needed. False sends
// DrawItem back to the ordinary SDL copy.
bool SceneRenderer::DrawBaked(const Item& it, const SDL_Rect& clip) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (!target || !it.baked) return false;
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const bool ok = TintCache::Draw(*target, clip, *it.baked, it.bx, it.by);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (ok) ++stats_.draws;
    return ok;
}

bool SceneRenderer::DrawFading(const Item& it, const SDL_Rect& clip) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (!target) return false;
    // The picture's pixels kept already at its size (a turned picture standing still for a frame, a
    // held one) are its texture's pixels: blended from them, nothing is read back or copied, and no
    // texture is asked for (one made of them would hold the picture twice).
    const SDL_Surface* own = ctx_.sprites().KeptPixels(*it.sprite, it.pw, it.ph, it.desaturate);
    SDL_Texture* tex = own ? nullptr : ctx_.sprites().Get(*it.sprite, it.pw, it.ph, it.desaturate);
    if (!own && !tex) return false;
    int w = own ? own->w : 0, h = own ? own->h : 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    FadingPixels* kept = nullptr;
    for (FadingPixels& f : fading_)
        if (f.texture == tex && f.w == w && f.h == h && f.content == it.content) kept = &f;
    // A soft picture (SoftShiftOf) fades from its cells on a coarser grid, made once where it stands:
    // then neither its pixels nor a copy of them are needed.
    bool gridHolds = kept && !kept->cells.empty() && kept->bx == it.bx && kept->by == it.by;
    if (gridHolds) {
        own = nullptr;
    } else if (own) {
        if (kept) kept->used = 0;  // its copy goes at the next frame
        kept = nullptr;
    } else if (!kept || !kept->pixels) {
        // The texture's own pixels, read back a band of rows at a time (ReadBack).
        SurfacePtr px = ReadBack(tex, w, h);
        if (!px) return false;
        if (kept)
            kept->pixels = std::move(px);
        else
            kept = &fading_.emplace_back(FadingPixels{tex, w, h, it.content, std::move(px), frame_});
        ++stats_.readBack;
    }
    const SDL_Rect placed = Intersect(SDL_Rect{it.bx, it.by, w, h}, SDL_Rect{0, 0, target->w, target->h});
    if (!gridHolds && placed.w > 0 && placed.h > 0) {
        const SDL_Surface& src = own ? *own : *kept->pixels;
        if (const int shift = SoftShiftOf(src, it.content, SpriteCache::SoftShift(tex)); shift > 0) {
            if (!kept) kept = &fading_.emplace_back(FadingPixels{tex, w, h, it.content, nullptr, frame_});
            kept->grid = SoftGridFor(placed, shift);
            kept->cells.assign(
                static_cast<std::size_t>(kept->grid.w) * static_cast<std::size_t>(kept->grid.h), 0);
            kept->tinted.clear();
            const TurnedQuad upright{static_cast<float>(it.bx) + static_cast<float>(w) * 0.5f,
                                     static_cast<float>(it.by) + static_cast<float>(h) * 0.5f,
                                     static_cast<float>(w), static_cast<float>(h), 0};
            gridHolds =
                SampleTurnedSoft(kept->cells.data(), kept->grid, 0, kept->grid.h, src, upright, Tint8{});
            if (gridHolds) {
                kept->bx = it.bx;
                kept->by = it.by;
                kept->pixels.reset();  // the cells stand for it now
                own = nullptr;
            } else {
                kept->cells = {};
            }
        }
    }
    if (kept) kept->used = frame_;
    const Tint8 tint{ToByte(it.tint.r), ToByte(it.tint.g), ToByte(it.tint.b), ToByte(it.tint.a)};
    const SDL_Rect area = Intersect(clip, placed);
    if (area.w <= 0 || area.h <= 0 || tint.a == 0) return true;
    if (gridHolds) {
        // Its cells with this frame's light, made once a frame whatever it redraws.
        const uint32_t light = static_cast<uint32_t>(tint.r) << 24 | static_cast<uint32_t>(tint.g) << 16 |
                               static_cast<uint32_t>(tint.b) << 8 | tint.a;
        if (kept->tinted.size() != kept->cells.size() || kept->tintedWith != light) {
            kept->tinted.resize(kept->cells.size());
            TintSoft(kept->tinted.data(), kept->cells.data(), kept->cells.size(), tint);
            kept->tintedWith = light;
        }
    }
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const SDL_Surface* src = gridHolds ? nullptr : own ? own : kept->pixels.get();
    auto blend = [&](const SDL_Rect& band) {
        return gridHolds ? BlendSoft(*target, band, kept->tinted.data(), kept->grid)
                         : BlendTinted(*target, band, *src, it.bx, it.by, tint);
    };
    std::atomic<bool> ok{true};
    if (static_cast<int64_t>(area.w) * area.h >= kBandPixels) {
        if (!bands_) bands_ = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(kBandThreads));
        const int bands = std::clamp(area.h / 32, 1, 4 * (bands_->threads() + 1));
        bands_->Run(bands, [&](int i) {
            const int y0 = area.y + area.h * i / bands, y1 = area.y + area.h * (i + 1) / bands;
            if (!blend(SDL_Rect{area.x, y0, area.w, y1 - y0})) ok = false;
        });
    } else {
        ok = blend(area);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (ok) ++stats_.draws;
    return ok;
}

int SceneRenderer::SoftShiftOf(const SDL_Surface& pixels, uint64_t content, int known) {
    if (content == 0) return 0;  // a picture not known by its content is not told from another
    IdHash key;
    key.Add(content);
    key.Add(pixels.w);
    key.Add(pixels.h);
    const auto found = softShifts_.find(key.value());
    if (found != softShifts_.end()) return found->second;
    if (softShifts_.size() >= kMaxReaches) softShifts_.clear();
    if (const int kept = known >= 0 ? known : KeptSoftShift(pixels); kept >= 0) {  // worked out where made
        softShifts_.emplace(key.value(), kept);
        return kept;
    }
    ++stats_.softMeasured;
    // In bands of rows, on the workers when the picture is large.
    const int bands = static_cast<int64_t>(pixels.w) * pixels.h >= kBandPixels
                          ? std::clamp(pixels.h / 32, 1, 4 * kBandThreads)
                          : 1;
    const int shift = SoftShiftMeasured(pixels, [&](int tried) {
        if (bands <= 1) return SoftRoundTrip(pixels, tried, 0, pixels.h);
        std::vector<SoftError> parts(static_cast<std::size_t>(bands));
        if (!bands_) bands_ = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(kBandThreads));
        bands_->Run(bands, [&](int i) {
            parts[static_cast<std::size_t>(i)] =
                SoftRoundTrip(pixels, tried, pixels.h * i / bands, pixels.h * (i + 1) / bands);
        });
        SoftError all;
        for (const SoftError& e : parts) {
            all.max = std::max(all.max, e.max);
            all.sum += e.sum;
            all.pixels += e.pixels;
        }
        return all;
    });
    softShifts_.emplace(key.value(), shift);
    return shift;
}

bool SceneRenderer::DrawStretched(const SDL_Surface* pixels, const Quad& q, Color rgba, const SDL_Rect& clip,
                                  const SDL_Rect& bounds, bool repeatEdges) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (!pixels || !target) return false;
    const Tint8 tint{ToByte(rgba.r), ToByte(rgba.g), ToByte(rgba.b), ToByte(rgba.a)};
    const SDL_Rect area = Intersect(Intersect(clip, bounds), SDL_Rect{0, 0, target->w, target->h});
    if (tint.a == 0 || area.w <= 0 || area.h <= 0) return true;
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first, as it would have
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // Placed where its quad lies, to the fraction of a pixel (as a turned picture is).
    const StretchRect to{q.cx - q.w * 0.5f, q.cy - q.h * 0.5f, q.w, q.h};
    const StretchEdges edges = repeatEdges ? StretchEdges::Repeat : StretchEdges::Clear;
    std::atomic<bool> ok{true};
    if (static_cast<int64_t>(area.w) * area.h >= kBandPixels) {
        if (!bands_) bands_ = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(kBandThreads));
        const int bands = std::clamp(area.h / 32, 1, 4 * (bands_->threads() + 1));
        bands_->Run(bands, [&](int i) {
            const int y0 = area.y + area.h * i / bands, y1 = area.y + area.h * (i + 1) / bands;
            if (!BlendStretched(*target, SDL_Rect{area.x, y0, area.w, y1 - y0}, *pixels, to, tint, 0, 1,
                                edges))
                ok = false;
        });
    } else {
        ok = BlendStretched(*target, area, *pixels, to, tint, 0, 1, edges);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (ok) {
        ++stats_.draws;
        ++stats_.stretched;
    }
    return ok;
}

bool SceneRenderer::DrawTurned(const SDL_Surface* pixels, const Quad& q, Color rgba, const SDL_Rect& clip,
                               float reach, const SDL_Rect& bounds, uint64_t id, uint64_t content) {
    SDL_Surface* target = ctx_.SoftwareTarget();
    if (!pixels || !target) return false;
    const Tint8 tint{ToByte(rgba.r), ToByte(rgba.g), ToByte(rgba.b), ToByte(rgba.a)};
    if (tint.a == 0) return true;
    SDL_RenderFlush(ctx_.renderer());  // what SDL has queued lands first, as it would have
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // Placed where its quad lies, to the fraction of a pixel, as a GPU places a turned copy (SDL's own
    // software copy would cut its rectangle and centre to whole pixels, up to a pixel away).
    const TurnedQuad turned{q.cx, q.cy, q.w, q.h, q.angle, q.flip, reach};
    // A large picture is shared out in bands of rows (each row is drawn the same whoever draws it).
    const SDL_Rect area = Intersect(clip, bounds);
    auto bandsFor = [this](const SDL_Rect& r) {
        if (static_cast<int64_t>(r.w) * r.h < kBandPixels) return 1;
        if (!bands_) bands_ = std::make_unique<BandWorkers>(BandWorkers::ThreadsFor(kBandThreads));
        return std::clamp(r.h / 32, 1, 4 * (bands_->threads() + 1));  // several a thread: an even share
    };
    std::atomic<bool> allOk{true};
    if (id != 0) {
        // A large glow: sampled once at this angle over all of its bounds, and blended from those
        // samples wherever it is drawn until it turns again.
        const SDL_Rect rect = Intersect(bounds, SDL_Rect{0, 0, target->w, target->h});
        GlowSamples* glow = nullptr;
        GlowSamples* turnedOn = nullptr;  // the same glow's at its last angle, made over again
        for (GlowSamples& g : glows_) {
            if (g.id == id && SameRect(g.rect, rect)) glow = &g;
            if (SameRect(g.rect, rect)) turnedOn = &g;
        }
        if (!glow && !turnedOn) {
            // The same glow moved or grown (its rectangle mostly where one this frame has not drawn
            // was): sampled anew over that one, not beside it.
            const int64_t size = static_cast<int64_t>(rect.w) * rect.h;
            for (GlowSamples& g : glows_) {
                const SDL_Rect both = Intersect(g.rect, rect);
                const int64_t shared = both.w > 0 && both.h > 0 ? static_cast<int64_t>(both.w) * both.h : 0;
                if (g.used != frame_ &&
                    2 * shared >= std::max(size, static_cast<int64_t>(g.rect.w) * g.rect.h))
                    turnedOn = &g;
            }
        }
        if (!glow && rect.w > 0 && rect.h > 0) {
            if (turnedOn)
                glow = turnedOn;
            else if (glows_.size() >= kGlowsKept)
                glow = &*std::min_element(
                    glows_.begin(), glows_.end(),
                    [](const GlowSamples& a, const GlowSamples& b) { return a.used < b.used; });
            else
                glow = &glows_.emplace_back();
            glow->id = 0;
            glow->rect = rect;
            // A soft glow is sampled on a coarser grid and brought to full size as it is blended.
            const int shift = SoftShiftOf(*pixels, content);
            glow->soft = shift > 0;
            glow->grid = SoftGridFor(rect, shift > 0 ? shift : 1);
            const int rows = glow->soft ? glow->grid.h : rect.h;
            // Samples of another size are let go first, so two sets are not held at once (nor a set
            // much larger than the glow now needs).
            const std::size_t count =
                glow->soft ? static_cast<std::size_t>(glow->grid.w) * static_cast<std::size_t>(glow->grid.h)
                           : static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h);
            if (glow->px.capacity() < count || glow->px.capacity() > 2 * count) glow->px = {};
            glow->px.resize(count);
            const int bands = glow->soft ? std::min(bandsFor(rect), std::max(1, rows / 8)) : bandsFor(rect);
            auto sample = [&](int i) {
                const int from = rows * i / bands, to = rows * (i + 1) / bands;
                if (!(glow->soft
                          ? SampleTurnedSoft(glow->px.data(), glow->grid, from, to, *pixels, turned, tint)
                          : SampleTurned(glow->px.data(), rect, from, to, *pixels, turned, tint)))
                    allOk = false;
            };
            if (bands <= 1)
                sample(0);
            else
                bands_->Run(bands, sample);
            glow->id = allOk ? id : 0;
            ++stats_.glowsSampled;
        }
        if (glow && glow->id == id) {
            glow->used = frame_;
            const int bands = bandsFor(area);
            auto blend = [&](int i) {
                const int y0 = area.y + area.h * i / bands, y1 = area.y + area.h * (i + 1) / bands;
                const SDL_Rect band{area.x, y0, area.w, y1 - y0};
                if (glow->soft)
                    BlendSoft(*target, band, glow->px.data(), glow->grid);
                else
                    BlendSampled(*target, band, glow->px.data(), glow->rect);
            };
            if (area.w > 0 && area.h > 0) {
                if (bands <= 1)
                    blend(0);
                else
                    bands_->Run(bands, blend);
            }
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            ++stats_.draws;
            return true;
        }
        allOk = true;  // sampled nothing: drawn the plain way below
    }
    const int bands = bandsFor(area);
    if (bands <= 1) {
        allOk = BlendTurned(*target, clip, *pixels, turned, tint);
    } else {
        bands_->Run(bands, [&](int i) {
            const int y0 = area.y + area.h * i / bands, y1 = area.y + area.h * (i + 1) / bands;
            if (!BlendTurned(*target, SDL_Rect{clip.x, y0, clip.w, y1 - y0}, *pixels, turned, tint))
                allOk = false;
        });
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (allOk) ++stats_.draws;
    return allOk;
}

void SceneRenderer::GatherSurround(const SDL_Rect& output, const SDL_Rect& canvas) {
    surroundSprite_ = surround_ ? surround_() : std::string();
    if (surroundSprite_.empty()) return;
    const int right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
    const SDL_Rect bars[4] = {{0, 0, canvas.x, output.h},
                              {right, 0, output.w - right, output.h},
                              {canvas.x, 0, canvas.w, canvas.y},
                              {canvas.x, bottom, canvas.w, output.h - bottom}};
    bool any = false;
    for (const SDL_Rect& bar : bars) any = any || (bar.w > 0 && bar.h > 0);
    if (!any) return;
    const std::optional<Vec2> own = ctx_.sprites().IntrinsicSize(surroundSprite_);
    if (!own || !(own->x > 0) || !(own->y > 0)) return;
    // Scaled to cover the output, centred; made small and stretched, which softens it.
    const float s = std::max(static_cast<float>(output.w) / own->x, static_cast<float>(output.h) / own->y);
    const float w = own->x * s, h = own->y * s;
    Quad q;
    if (!MakeQuad(
            {(static_cast<float>(output.w) - w) * 0.5f, (static_cast<float>(output.h) - h) * 0.5f, w, h},
            Affine{}, q))
        return;
    const int pw = std::max(1, SpritePixels(q.w) / kSurroundSoften);
    const int ph = std::max(1, SpritePixels(q.h) / kSurroundSoften);
    SDL_Texture* tex = ctx_.sprites().Get(surroundSprite_, pw, ph, false);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const uint64_t name = SpriteContent(surroundSprite_, false);
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        Item it;
        it.kind = Item::Kind::Sprite;
        it.q = q;
        it.tint = {kSurroundShade, kSurroundShade, kSurroundShade * 1.08f, 1};
        it.clip = bar;
        it.sprite = &surroundSprite_;
        it.pw = pw;
        it.ph = ph;
        Add(it, tex, tw, th, name);
    }
}

void SceneRenderer::GatherImage(const Image& image, const RectTransform& rt, const Affine& m,
                                const State& st) {
    const Color tint = Tint(image.color, st.alpha, st.shade, st.desaturate);
    if (ToByte(tint.a) == 0) return;
    Rect local = rt.localRect;
    if (image.sprite.empty()) {
        Quad q;
        if (MakeQuad(local, m, q) && Visible(q, st)) AddFill(q, tint, st);
        return;
    }
    if (image.preserveAspect) {
        const std::optional<Vec2> own = ctx_.sprites().IntrinsicSize(image.sprite);
        if (!own || !(own->x > 0) || !(own->y > 0)) return;
        const float s = std::min(local.w / own->x, local.h / own->y);
        const Vec2 size{own->x * s, own->y * s};
        local = {local.x + (local.w - size.x) * 0.5f, local.y + (local.h - size.y) * 0.5f, size.x, size.y};
    }
    Quad q;
    if (!MakeQuad(local, m, q) || !Visible(q, st)) return;
    Item it;
    it.q = q;
    it.tint = tint;
    it.clip = st.clip;
    it.sprite = &image.sprite;
    it.pw = SpritePixels(q.w);
    it.ph = SpritePixels(q.h);
    it.desaturate = st.desaturate;
    const uint64_t name = SpriteContent(image.sprite, st.desaturate);
    const bool turned = Turned(q);
    it.resizing = !turned && ctx_.SoftwareTarget() && Resizing(it, &image, name);
    if ((turned || it.resizing) && ctx_.SoftwareTarget()) {
        it.kind = Item::Kind::Turned;
        const SDL_Surface* px = ctx_.sprites().Pixels(image.sprite, it.pw, it.ph, st.desaturate);
        if (px) {
            if (static_cast<int64_t>(px->w) * px->h >= kBandPixels || it.resizing) {
                it.reach = ReachOf(*px, name);
                if (turned) HoldAngle(it, name);
            }
            if (it.resizing) {
                // Upright: stretched from the nearest pixels kept, which passes over its clear texels
                // (a ring's middle) at once rather than sampling them as a turned picture's.
                it.stretched = true;
                it.pw = px->w;
                it.ph = px->h;
            }
            Add(it, px, px->w, px->h, name);
            return;
        }
    }
    // A large upright picture whose pixels are kept at this size (a turned one standing still for a
    // frame, a held one) is blended from them: a texture made of them would keep the picture twice.
    // Its reach is left unknown, so it keeps no samples as a glow holding its angle does.
    if (!turned && ctx_.SoftwareTarget() && static_cast<int64_t>(it.pw) * it.ph >= kBandPixels)
        if (const SDL_Surface* px = ctx_.sprites().KeptPixels(image.sprite, it.pw, it.ph, st.desaturate)) {
            // Fading and placed pixel for pixel: blended from them as a fading picture is, exactly as
            // SDL copies its texture (no texture is asked for).
            if (ToByte(tint.a) < 255 && PlaceUpright(q, px->w, px->h).pixelForPixel) {
                it.kind = Item::Kind::Sprite;
                Add(it, nullptr, px->w, px->h, name);
                return;
            }
            it.kind = Item::Kind::Turned;
            Add(it, px, px->w, px->h, name);
            return;
        }
    it.kind = Item::Kind::Sprite;  // SDL draws its texture, turned if need be
    // A tint baked already stands for the texture, which is not asked for: the sprite cache may let it
    // go rather than keep the picture twice.
    if (ctx_.KeepsPixels() && ctx_.SoftwareTarget() &&
        tints_.Has(it.pw, it.ph, name, {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)})) {
        Add(it, nullptr, it.pw, it.ph, name);
        return;
    }
    SDL_Texture* tex = ctx_.sprites().Get(image.sprite, it.pw, it.ph, st.desaturate);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // Stretched (popping in, swelling, a nearer size standing in): from its pixels by our own blend; an
    // opaque picture (a background) with its edge pixels repeated, as SDL stretches it.
    if (!turned && ctx_.KeepsPixels() && ctx_.SoftwareTarget() && !PlaceUpright(q, tw, th).pixelForPixel)
        if (const SDL_Surface* px = StretchPixels(image.sprite, st.desaturate, name, tw, th, tex)) {
            it.kind = Item::Kind::Turned;
            it.stretched = true;
            it.repeatEdges = SpriteCache::Opaque(tex);
            it.pw = tw;  // the texture's size: the pixels stand for it
            it.ph = th;
            Add(it, px, px->w, px->h, name);
            return;
        }
    Add(it, tex, tw, th, name);
}

const SDL_Surface* SceneRenderer::StretchPixels(const std::string& sprite, bool desaturate, uint64_t content,
                                                int w, int h, SDL_Texture* texture) {
    if (const SDL_Surface* own = ctx_.sprites().KeptPixels(sprite, w, h, desaturate)) return own;
    for (StretchCopy& c : stretch_)
        if (c.content == content && c.w == w && c.h == h) {
            c.used = frame_;
            return c.pixels.get();
        }
    if (!texture || w <= 0 || h <= 0) return nullptr;
    const int64_t room = std::max<int64_t>(static_cast<int64_t>(std::max(outW_, 0)) * std::max(outH_, 0), 1);
    int64_t kept = static_cast<int64_t>(w) * h;
    for (const StretchCopy& c : stretch_) kept += static_cast<int64_t>(c.w) * c.h;
    if (!stretch_.empty() && kept > room) return nullptr;
    SurfacePtr px = ReadBack(texture, w, h);
    if (!px) return nullptr;
    ++stats_.readBack;
    return stretch_.emplace_back(StretchCopy{content, w, h, std::move(px), frame_}).pixels.get();
}

SurfacePtr SceneRenderer::ReadBack(SDL_Texture* tex, int w, int h) {
    SDL_Renderer* r = ctx_.renderer();
    const int bandRows = std::clamp(static_cast<int>(kReadBackPixels / std::max(w, 1)), 1, h);
    TexturePtr copy(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, bandRows));
    SurfacePtr px(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy || !px) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, copy.get()) != 0) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(tex, &ca);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    bool ok = true;
    for (int y = 0; ok && y < h; y += bandRows) {
        const int rows = std::min(bandRows, h - y);
        const SDL_Rect from{0, y, w, rows}, to{0, 0, w, rows};
        ok = SDL_RenderClear(r) == 0 && SDL_RenderCopy(r, tex, &from, &to) == 0 &&
             SDL_RenderReadPixels(
                 r, &to, SDL_PIXELFORMAT_ARGB8888,
                 static_cast<uint8_t*>(px->pixels) + static_cast<std::ptrdiff_t>(y) * px->pitch,
                 px->pitch) == 0;
    }
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, cr, cg, cb);
    SDL_SetTextureAlphaMod(tex, ca);
    SDL_SetRenderTarget(r, before);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    appliedClip_ = {0, 0, -1, -1};  // a new target forgets its clip
    if (!ok) return nullptr;
    return px;
}

float SceneRenderer::ReachOf(const SDL_Surface& pixels, uint64_t content) {
    IdHash key;
    key.Add(content);
    key.Add(pixels.w);
    key.Add(pixels.h);
    const auto found = reaches_.find(key.value());
    if (found != reaches_.end()) return found->second;
    if (reaches_.size() >= kMaxReaches) reaches_.clear();
    const float reach = ClearBeyond(pixels);
    reaches_.emplace(key.value(), reach);
    return reach;
}

void SceneRenderer::HoldAngle(Item& it, uint64_t content) {
    IdHash key;  // everything that places and colours it but its angle (its centre and size found
                 // from its turned corners, so to within a small part of a pixel)
    key.Add(content);
    key.Add(it.pw);
    key.Add(it.ph);
    for (const float v : {it.q.cx, it.q.cy, it.q.w, it.q.h})
        key.Add(static_cast<uint64_t>(std::llround(static_cast<double>(v) * 64)));
    key.Add(static_cast<uint64_t>(it.q.flip));
    key.Add(it.tint.r);
    key.Add(it.tint.g);
    key.Add(it.tint.b);
    key.Add(it.tint.a);
    key.Add(it.clip);
    const auto held = heldQuads_.find(key.value());
    if (held != heldQuads_.end() && it.reach > 0) {
        // How far the rim moves from the angle last drawn (the shorter way round).
        const float rim = (it.reach + 1.5f) *
                          std::max(it.q.w / static_cast<float>(it.pw), it.q.h / static_cast<float>(it.ph));
        const float turn = std::fabs(std::remainder(it.q.angle - held->second.angle, 360.0f));
        if (turn * 0.017453292519943295f * rim < kTurnPixels) it.q = held->second;
    }
    nextHeldQuads_[key.value()] = it.q;
}

bool SceneRenderer::Resizing(const Item& it, const void* image, uint64_t content) {
    if (!it.sprite || !(static_cast<double>(it.q.w) * it.q.h >= static_cast<double>(kBandPixels)))
        return false;
    IdHash key;  // the picture, not where it stands: one that grows from a corner moves its centre
    key.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(image)));
    key.Add(content);
    key.Add(static_cast<uint64_t>(it.desaturate));
    key.Add(it.clip);
    DrawnSize& now = nextDrawnSizes_[key.value()];
    now.size = {it.q.w, it.q.h};
    const auto last = drawnSizes_.find(key.value());
    if (last == drawnSizes_.end()) return false;
    now.pw = last->second.pw;
    now.ph = last->second.ph;
    if (std::fabs(last->second.size.x - now.size.x) < 0.5f &&
        std::fabs(last->second.size.y - now.size.y) < 0.5f)
        return false;
    // Its pixels are made once by a worker, at the first size it grows through; until they are kept SDL
    // stretches its texture, and from then on every size is blended from the nearest pixels kept, so no
    // frame makes a picture on the main thread.
    if (now.pw == 0) {
        now.pw = it.pw;
        now.ph = it.ph;
        ctx_.sprites().Prefetch({{*it.sprite, now.pw, now.ph, it.desaturate, true}});
        return false;
    }
    return ctx_.sprites().Has({*it.sprite, now.pw, now.ph, it.desaturate, true});
}

// Lays the text out at its size on the output and adds one item per visible segment: all outlines
// first, then all the letters, then the caret on top if this text belongs to the focused field.
void SceneRenderer::GatherText(const Text& text, const RectTransform& rt, const Affine& m, const State& st) {
    const float ppu = m.ScaleFactor();
    // A scale that is zero, tiny or not finite gives no usable glyph size.
    if (!std::isfinite(ppu) || ppu <= 1e-4f) return;
    const Rect& lr = rt.localRect;
    TextRenderer& tr = ctx_.text();
    std::shared_ptr<const TextRenderer::Layout> layout = tr.LayoutFor(text, {lr.w, lr.h}, ppu);
    if (!(layout->pxPerUnit > 0)) return;
    layouts_.push_back(layout);                  // its segments are drawn after the walk
    const float inv = 1.0f / layout->pxPerUnit;  // the layout's own scale: it may be drawn stretched
    auto addLine = [&](const TextRenderer::Segment& seg, int outline, Color tint, const Rect& r,
                       const TextRenderer::LineTexture& lt) {
        Quad q;
        if (!MakeQuad(r, m, q) || !Visible(q, st)) return;
        Item it;
        it.kind = Item::Kind::Line;
        it.q = q;
        it.tint = tint;
        it.clip = st.clip;
        it.segment = &seg;
        it.outline = outline;
        it.snapW = lt.w;
        it.snapH = lt.h;
        // Identifies the line by its text and style, since the texture's address could later hold
        // another line.
        IdHash content;
        content.Add(static_cast<uint64_t>(std::hash<std::string>{}(seg.text)));
        content.Add(seg.px);
        content.Add(static_cast<uint64_t>(seg.bold));
        content.Add(outline);
        Add(it, lt.texture, lt.w, lt.h, content.value());
    };
    if (layout->outlinePx > 0) {
        const float o = static_cast<float>(layout->outlinePx);
        // A separate pass before the letters, so that the outline of one segment cannot cover the
        // letters of its neighbour.
        for (const TextRenderer::Segment& seg : layout->segments) {
            Color c = text.outlineColor;
            // The outline fades with its segment, so partly transparent letters do not keep a
            // solid border.
            c.a *= seg.color.a;
            // Text is never desaturated: in a disabled object it keeps its colours and only fades.
            const Color tint = Tint(c, st.alpha, st.shade, false);
            if (ToByte(tint.a) == 0) continue;
            const TextRenderer::LineTexture lt = tr.Texture(seg, layout->outlinePx);
            if (!lt.texture) continue;
            // The outlined texture reaches o pixels past the letters, so it starts that much up
            // and left. With seg.x 20, o 2 and 2 pixels a unit, it begins at (20 - 2) * 0.5 = 9
            // units.
            const Rect r{lr.x + (seg.x - o) * inv, lr.y + (seg.y - o) * inv, static_cast<float>(lt.w) * inv,
                         static_cast<float>(lt.h) * inv};
            addLine(seg, layout->outlinePx, tint, r, lt);
        }
    }
    for (const TextRenderer::Segment& seg : layout->segments) {
        const Color tint = Tint(seg.color, st.alpha, st.shade, false);
        if (ToByte(tint.a) == 0) continue;
        const Rect r{lr.x + seg.x * inv, lr.y + seg.y * inv, static_cast<float>(seg.w) * inv,
                     static_cast<float>(seg.h) * inv};
        Quad q;
        // Tested before the texture is asked for, so lines scrolled out of view need none. The
        // test is repeated in addLine, but a culled line is counted once, as it never gets there.
        if (!MakeQuad(r, m, q) || !Visible(q, st)) continue;
        const TextRenderer::LineTexture lt = tr.Texture(seg, 0);
        if (!lt.texture) continue;
        addLine(seg, 0, tint, r, lt);
    }

    const InputField* field = InputField::Focused();
    if (field && field->textComponent == &text && field->caretVisible() && field->isActiveAndEnabled()) {
        // An unusable font size falls back to 36, so the caret still gets a sensible width and
        // height.
        const float fs = std::isfinite(text.fontSize) ? std::max(text.fontSize, 1.0f) : 36.0f;
        // Six hundredths of the font size, at most 8 units and at least one layout pixel: size 30
        // gives 1.8 and size 200 gives 8, as long as a pixel is no wider than that.
        const float w = std::max(std::min(fs * 0.06f, 8.0f), inv);
        // The field's text has no controls nor bad bytes, so its byte offsets are the layout's.
        Vec2 caret = layout->caret;
        float caretHeight = layout->caretHeight;
        // The layout already knows the caret at the end of the text; only one further forward has
        // to be looked up.
        if (field->caretPosition() < field->text().size())
            caret = tr.CaretAt(*layout, field->caretPosition(), caretHeight);
        // If the layout gives no caret height, the height comes from the font size and the caret
        // is centred in the rectangle.
        const float h = caretHeight > 0 ? caretHeight * inv : fs * 1.15f;
        float x = caretHeight > 0 ? lr.x + caret.x * inv : lr.x + lr.w * 0.5f;
        const float y = caretHeight > 0 ? lr.y + caret.y * inv : lr.y + (lr.h - h) * 0.5f;
        // An empty field showing its hint: the caret stands where the hint's first line starts, not
        // through its middle (when the hint fills the same rectangle as the text).
        const Text* hint = field->placeholder;
        if (field->text().empty() && hint && hint->isActiveAndEnabled() && !hint->text.empty()) {
            const Rect& hr = hint->gameObject()->rect().localRect;
            // Both rectangles are measured from their own corner, so the hint's offset fits here
            // only when the two have the same size.
            if (std::fabs(hr.w - lr.w) < 0.5f && std::fabs(hr.h - lr.h) < 0.5f) {
                const auto hintLayout = tr.LayoutFor(*hint, {hr.w, hr.h}, ppu);
                if (!hintLayout->segments.empty() && hintLayout->pxPerUnit > 0)
                    x = lr.x + hintLayout->segments.front().x / hintLayout->pxPerUnit - w;
            }
        }
        Quad q;
        const Color tint = Tint(text.color, st.alpha, st.shade, false);
        if (MakeQuad({x, y, w, h}, m, q) && Visible(q, st)) AddFill(q, tint, st);
    }
}

// Adds one item per visible particle, with the same choice between surface and texture as for
// images. A particle that cannot be drawn is skipped and the rest go on.
void SceneRenderer::GatherParticles(const ParticleSystem& ps, const RectTransform& rt, const Affine& m,
                                    const State& st) {
    const std::vector<std::string>& sheet = ps.textureSheetSprites;
    if (sheet.empty()) return;
    const Rect& lr = rt.localRect;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float alpha = ParticleAlpha(ps.startColor.a, ps.fadeIn, p.age, p.life);
        const Color tint = Tint(ps.startColor.WithAlpha(alpha), st.alpha, st.shade, st.desaturate);
        if (ToByte(tint.a) == 0) continue;
        // Values that are not finite would spread through the matrix into the quad, so they are
        // stopped here.
        if (!std::isfinite(p.pos.x) || !std::isfinite(p.pos.y) || !std::isfinite(p.size) || !(p.size > 0) ||
            !std::isfinite(p.angle))
            continue;
        // An index outside the sheet, negative ones included, shows the first sprite rather than
        // dropping the particle.
        const std::size_t idx = p.sprite >= 0 && static_cast<std::size_t>(p.sprite) < sheet.size()
                                    ? static_cast<std::size_t>(p.sprite)
                                    : 0;
        const Vec2 c{lr.x + p.pos.x, lr.y + p.pos.y};
        // Turns the particle about its own centre: c is moved to the origin, turned and moved back
        // before m applies. The position itself does not turn.
        const Affine pm =
            m * Affine::Translate(c.x, c.y) * Affine::RotateDeg(p.angle) * Affine::Translate(-c.x, -c.y);
        Quad q;
        const float half = p.size * 0.5f;
        if (!MakeQuad({c.x - half, c.y - half, p.size, p.size}, pm, q) || !Visible(q, st)) continue;
        // Chosen from the size on the output, not from p.size, so the canvas scale is taken into
        // account. The steps let a growing particle keep one texture over many frames.
        const int side = ParticleTextureSide(std::max(q.w, q.h));
        Item it;
        it.q = q;
        it.tint = tint;
        it.clip = st.clip;
        it.sprite = &sheet[idx];
        it.pw = it.ph = side;
        it.desaturate = st.desaturate;
        const uint64_t name = SpriteContent(sheet[idx], st.desaturate);
        if (Turned(q) && ctx_.SoftwareTarget()) {
            it.kind = Item::Kind::Turned;
            if (const SDL_Surface* px = ctx_.sprites().Pixels(sheet[idx], side, side, st.desaturate)) {
                Add(it, px, px->w, px->h, name);
                continue;
            }
        }
        it.kind = Item::Kind::Sprite;
        SDL_Texture* tex = ctx_.sprites().Get(sheet[idx], side, side, st.desaturate);
        if (!tex) continue;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        Add(it, tex, tw, th, name);
    }
}

}  // namespace vx
