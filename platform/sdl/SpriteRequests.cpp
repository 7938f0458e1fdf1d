#include "platform/sdl/SpriteRequests.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace vx {

namespace {

constexpr int kMaxDepth = 256;     // as deep as the renderer draws
constexpr float kMaxCoord = 1e6f;  // pictures reaching further out are not drawn

struct Clip {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
};

struct Quad {
    float w = 0, h = 0, angle = 0;
    bool flip = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The picture's size and bounds on the output, as the renderer measures them.
bool MakeQuad(const Rect& local, const Affine& m, Quad& q) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.w) ||
        !std::isfinite(local.h))
        return false;
    const Vec2 p0 = m.Apply({local.x, local.y});
    const Vec2 px = m.Apply({local.x + local.w, local.y});
    const Vec2 py = m.Apply({local.x, local.y + local.h});
    const Vec2 ax = px - p0, ay = py - p0;
    q.w = std::hypot(ax.x, ax.y);
    q.h = std::hypot(ay.x, ay.y);
    if (!std::isfinite(q.w) || !std::isfinite(q.h) || q.w <= 0 || q.h <= 0) return false;
    q.angle = std::atan2(ax.y, ax.x) * 57.29577951308232f;
    q.flip = ax.x * ay.y - ax.y * ay.x < 0;
    const float xs[4] = {p0.x, px.x, py.x, px.x + ay.x};
    const float ys[4] = {p0.y, px.y, py.y, px.y + ay.y};
    q.x0 = *std::min_element(xs, xs + 4);
    q.x1 = *std::max_element(xs, xs + 4);
    q.y0 = *std::min_element(ys, ys + 4);
    q.y1 = *std::max_element(ys, ys + 4);
    if (!std::isfinite(q.x0 + q.x1 + q.y0 + q.y1) || !std::isfinite(q.angle)) return false;
    return q.x0 > -kMaxCoord && q.y0 > -kMaxCoord && q.x1 < kMaxCoord && q.y1 < kMaxCoord;
}

bool Visible(const Quad& q, const Clip& c) {
    return q.x1 > c.x0 && q.y1 > c.y0 && q.x0 < c.x1 && q.y0 < c.y1;
}

bool Turned(const Quad& q) {
    return q.flip || std::fabs(q.angle) >= 0.01f;
}

int PixelsUp(float v) {
    if (!(v > 0)) return 1;
    if (v >= static_cast<float>(SpriteCache::kMaxSide)) return SpriteCache::kMaxSide * 2;  // clamped later
    return std::max(1, static_cast<int>(std::ceil(v - 0.01f)));
}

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
        const CanvasGroup* group = nullptr;
        const Button* button = nullptr;
        const RectMask* mask = nullptr;
        for (const auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (!group) group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!button) button = dynamic_cast<const Button*>(c.get());
            if (!mask) mask = dynamic_cast<const RectMask*>(c.get());
        }
        if (group && !o_.asShown)
            alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
        if (button && !button->interactable) {
            desaturate = true;
            alpha *= 0.6f;  // the disabled look
        }
        if (!(alpha > 0)) return;
        const RectTransform& rt = obj.rect();
        const Affine m = o_.viewport.CanvasToOutput() * rt.toCanvas;
        for (const auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                Add(*image, rt, m, alpha, desaturate, clip);
        }
        if (mask && !o_.asShown) {
            Quad q;
            if (!MakeQuad(rt.localRect, m, q)) return;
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
            const float s = std::min(local.w / own->x, local.h / own->y);
            const Vec2 size{own->x * s, own->y * s};
            local = {local.x + (local.w - size.x) * 0.5f, local.y + (local.h - size.y) * 0.5f, size.x,
                     size.y};
        }
        Quad q;
        if (!MakeQuad(local, m, q) || (!o_.asShown && !Visible(q, clip))) return;
        SpriteCache::Request r{image.sprite, PixelsUp(q.w), PixelsUp(q.h), desaturate,
                               Turned(q) && o_.softwareTarget};
        if (seen_.insert(r).second) out.push_back(std::move(r));
    }

    SpriteCache& sprites_;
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
    return std::move(walk.out);
}

}  // namespace vx
