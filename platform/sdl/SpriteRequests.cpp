/*
 * Walks a laid-out subtree depth first, a parent before its children, and turns the enabled images
 * that pass its tests into sprite cache requests. Alpha, desaturation and the clip are passed down
 * by value, so what one branch changes never reaches its siblings, while the list and the set of
 * requests already seen are shared by the whole walk. With asShown the tests that depend on fades,
 * masks and position are skipped.
 */
#include "platform/sdl/SpriteRequests.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/sdl/DrawLooks.h"
#include "platform/sdl/OutputQuad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace vx {

namespace {

constexpr int kMaxDepth = 256;  // as deep as the renderer draws

struct Clip {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Negated comparisons, so a NaN edge counts as empty too.
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
};

using Quad = OutputQuad;

// Touching is not enough: with a clip ending at 100, a quad that starts at 100 is out.
bool Visible(const Quad& q, const Clip& c) {
    return q.x1 > c.x0 && q.y1 > c.y0 && q.x0 < c.x1 && q.y0 < c.y1;
}

// May mix in only what request equality compares; otherwise equal requests could hash apart and be
// listed twice.
struct RequestHash {
    std::size_t operator()(const SpriteCache::Request& r) const {
        std::size_t seed = std::hash<std::string>{}(r.name);
        HashCombine(seed, r.w);
        HashCombine(seed, r.h);
        HashCombine(seed, r.desaturated);
        HashCombine(seed, r.pixels);
        return seed;
    }
};

class Walk {
public:
    Walk(SpriteCache& sprites, const SpriteRequestOptions& o) : sprites_(sprites), o_(o) {}

    void Visit(const GameObject& obj, float alpha, bool desaturate, Clip clip, int depth, bool root) {
        if ((!obj.activeSelf() && !(root && o_.asShown)) || obj.destroyPending() || depth >= kMaxDepth)
            return;
        const DrawLooks looks = LooksOf(obj);
        if (!o_.asShown) alpha *= looks.GroupAlpha();
        if (looks.Disabled()) {
            desaturate = true;
            alpha *= DrawLooks::kDisabledAlpha;
        }
        // Alpha is only multiplied on the way down, so nothing below could become visible again.
        if (!(alpha > 0)) return;
        const RectTransform& rt = obj.rect();
        const Affine m = o_.viewport.CanvasToOutput() * rt.toCanvas;
        for (const auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                Add(*image, rt, m, alpha, desaturate, clip);
        }
        // Comes after the object's own images, so the mask narrows the clip for its children only.
        // The 0.001 absorbs rounding noise: a left edge at 9.9995 gives 10, not 9.
        if (looks.mask && !o_.asShown) {
            Quad q;
            if (!MakeOutputQuad(rt.localRect, m, q)) return;
            // Whole pixels, as the renderer clips.
            clip.x0 = std::max(clip.x0, std::floor(q.x0 + 0.001f));
            clip.y0 = std::max(clip.y0, std::floor(q.y0 + 0.001f));
            clip.x1 = std::min(clip.x1, std::ceil(q.x1 - 0.001f));
            clip.y1 = std::min(clip.y1, std::ceil(q.y1 - 0.001f));
            if (clip.empty()) return;
        }
        for (std::size_t i = 0; i < obj.childCount(); ++i)
            if (const GameObject* ch = obj.child(i)) Visit(*ch, alpha, desaturate, clip, depth + 1, false);
    }

    std::vector<SpriteCache::Request> out;

private:
    void Add(const Image& image, const RectTransform& rt, const Affine& m, float alpha, bool desaturate,
             const Clip& clip) {
        if (image.sprite.empty()) return;                                      // a flat fill
        if (!o_.asShown && !(image.color.a * alpha * 255.0f >= 0.5f)) return;  // drawn as nothing
        Rect local = rt.localRect;
        if (image.preserveAspect) {
            const std::optional<Vec2> own = sprites_.IntrinsicSize(image.sprite);
            if (!own || !(own->x > 0) || !(own->y > 0)) return;
            // The smaller ratio fits both sides: a 50 by 50 sprite in a 200 by 100 rectangle gets
            // s = 2, so 100 by 100, moved in by 50 at the left.
            const float s = std::min(local.w / own->x, local.h / own->y);
            const Vec2 size{own->x * s, own->y * s};
            local = {local.x + (local.w - size.x) * 0.5f, local.y + (local.h - size.y) * 0.5f, size.x,
                     size.y};
        }
        Quad q;
        if (!MakeOutputQuad(local, m, q) || (!o_.asShown && !Visible(q, clip))) return;
        SpriteCache::Request r{image.sprite, SpritePixels(q.w), SpritePixels(q.h), desaturate,
                               (IsTurned(q) || o_.turned) && o_.softwareTarget};
        // The set keeps a copy, so r can still be moved; the first occurrence fixes the order.
        if (seen_.insert(r).second) out.push_back(std::move(r));
    }

    SpriteCache& sprites_;
    // Held by reference, so the options must outlive the walk.
    const SpriteRequestOptions& o_;
    std::unordered_set<SpriteCache::Request, RequestHash> seen_;
};

}  // namespace

std::vector<SpriteCache::Request> ListSpriteRequests(const GameObject& root, SpriteCache& sprites,
                                                     const SpriteRequestOptions& options) {
    if (options.viewport.empty()) return {};
    int x = 0, y = 0, w = 0, h = 0;
    options.viewport.CanvasPixels(x, y, w, h);
    if (w <= 0 || h <= 0) return {};
    const Clip clip{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                    static_cast<float>(y + h)};
    Walk walk(sprites, options);
    walk.Visit(root, 1.0f, false, clip, 0, true);
    // A member is not moved from implicitly on return; without the move the list would be copied.
    return std::move(walk.out);
}

}  // namespace vx
