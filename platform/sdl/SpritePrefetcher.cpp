#include "platform/sdl/SpritePrefetcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpriteRequests.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {

constexpr int kMaxDepth = 256;
// Pictures that may be shown, one of many, take at most this part of the texture budget (see WillShowAs).
constexpr std::size_t kStandInShare = 6;
constexpr int kStandInSteps = 3;  // held at half, a quarter or an eighth of their sides

// Hidden objects whose parent is shown, in tree order.
void FindHidden(GameObject& obj, int depth, std::vector<GameObject*>& out) {
    if (depth >= kMaxDepth) return;
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        GameObject* ch = obj.child(i);
        if (!ch || ch->destroyPending()) continue;
        // A hidden child is taken whole and not searched, so a hidden object inside it gets no
        // entry of its own.
        if (ch->activeSelf())
            FindHidden(*ch, depth + 1, out);
        else
            out.push_back(ch);
    }
}

void CollectScaled(GameObject& obj, int depth, std::vector<std::pair<GameObject*, Vec3>>& out) {
    if (depth >= kMaxDepth) return;
    const Vec3 s = obj.rect().localScale;
    if (s.x != 1 || s.y != 1 || s.z != 1) out.emplace_back(&obj, s);
    for (std::size_t i = 0; i < obj.childCount(); ++i)
        if (GameObject* ch = obj.child(i)) CollectScaled(*ch, depth + 1, out);
}

// Runs `list` with `obj` laid out where and as it will be shown: from the nearest shown ancestor's last
// layout through the hidden ones between, and at rest (a view that pops in is listed at its full size,
// not at the scale its entrance starts from). The scales are put back and the subtree laid out again
// before it returns; nothing is drawn in between.
template <class List>
void AtRest(GameObject& obj, List&& list) {
    GameObject* top = &obj;
    int depth = 0;
    for (GameObject* p = obj.parent(); p && p->parent() && !p->activeSelf() && depth < kMaxDepth;
         p = p->parent(), ++depth)
        top = p;
    std::vector<std::pair<GameObject*, Vec3>> scaled;
    CollectScaled(*top, 0, scaled);
    for (auto& [o, scale] : scaled) o->rect().localScale = {1, 1, 1};
    ForceRebuildLayoutImmediate(*top);
    list();
    for (auto& [o, scale] : scaled) o->rect().localScale = scale;
    if (!scaled.empty()) ForceRebuildLayoutImmediate(*top);
}

}  // namespace

void SpritePrefetcher::BeforeFrame(const GameObject& root) {
    if (before_) return;
    before_ = true;
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    const std::vector<SpriteCache::Request> requests = ListSpriteRequests(root, ctx_.sprites(), o);
    prepared_ = requests.size();
    ctx_.sprites().Prepare(requests);
}

void SpritePrefetcher::AfterFrame(GameObject& root) {
    if (after_) return;
    // Set before the active check, so a call with an inactive root also uses up the single run.
    after_ = true;
    if (!root.activeSelf()) return;
    std::vector<GameObject*> hidden;
    FindHidden(root, 0, hidden);
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    o.asShown = true;
    struct Screen {
        float area;
        std::vector<SpriteCache::Request> requests;
    };
    std::vector<Screen> screens;
    for (GameObject* obj : hidden) {
        // Laid out where it will be shown, from its parent's last result; showing it lays it out again.
        ForceRebuildLayoutImmediate(*obj);
        std::vector<SpriteCache::Request> requests = ListSpriteRequests(*obj, ctx_.sprites(), o);
        if (requests.empty()) continue;
        const Rect& b = obj->rect().canvasBounds;
        // A NaN area would break the ordering the sort relies on, so non-finite products count as
        // 0, as do negative ones: -5 x 10 gives 0.
        const float area = std::isfinite(b.w * b.h) ? std::max(0.0f, b.w * b.h) : 0.0f;
        screens.push_back({area, std::move(requests)});
    }
    // The largest screens first (whole panels before the small windows and the parts of a view).
    std::stable_sort(screens.begin(), screens.end(),
                     [](const Screen& a, const Screen& b) { return a.area > b.area; });
    std::vector<SpriteCache::Request> all;
    for (Screen& s : screens) all.insert(all.end(), s.requests.begin(), s.requests.end());
    screens_ = screens.size();
    // Counts requests, not distinct pictures: one that two screens share is counted twice.
    prefetched_ += all.size();
    ctx_.sprites().Prefetch(all);
}

SpriteRequestOptions SpritePrefetcher::HintOptions() const {
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    o.asShown = true;
    return o;
}

void SpritePrefetcher::WillShow(GameObject& view) {
    if (view.destroyPending()) return;
    const SpriteRequestOptions o = HintOptions();
    std::vector<SpriteCache::Request> requests;
    AtRest(view, [&] {
        // A slider's fill follows a value not known yet: it is listed full too, to stand in for any
        // length (the slider gets its own value back at once).
        std::vector<Slider*> sliders;
        view.GetAllInChildren<Slider>(sliders);
        for (Slider* slider : sliders) {
            if (!slider->fill) continue;
            const float value = slider->value();
            slider->SetValueWithoutNotify(slider->maxValue);
            ForceRebuildLayoutImmediate(*slider->gameObject());
            for (SpriteCache::Request& r : ListSpriteRequests(*slider->fill, ctx_.sprites(), o))
                requests.push_back(std::move(r));
            slider->SetValueWithoutNotify(value);
            ForceRebuildLayoutImmediate(*slider->gameObject());
        }
        for (SpriteCache::Request& r : ListSpriteRequests(view, ctx_.sprites(), o))
            requests.push_back(std::move(r));
    });
    // A view told again (it changed: a summary that grew a row) lets go of the looks it no longer has.
    std::vector<SpriteCache::Request>& before = byView_[&view];
    std::vector<SpriteCache::Request> gone;
    for (const SpriteCache::Request& r : before)
        if (std::find(requests.begin(), requests.end(), r) == requests.end()) gone.push_back(r);
    ctx_.sprites().Unhold(gone);
    before = requests;
    hinted_ += requests.size();
    ctx_.sprites().Hold(requests);
}

void SpritePrefetcher::WillShowAs(GameObject& shown, const std::vector<std::string>& sprites) {
    Image* image = shown.Get<Image>();
    if (!image || shown.destroyPending()) return;
    const SpriteRequestOptions o = HintOptions();
    // Listed with each sprite in place in turn (a picture that keeps its proportions takes each one's
    // own), then the picture gets its own back.
    const std::string own = image->sprite;
    std::vector<SpriteCache::Request> looks, now;
    std::vector<std::string> listed;
    AtRest(shown, [&] {
        for (const std::string& name : sprites) {
            if (name.empty() || std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
            listed.push_back(name);
            image->sprite = name;
            for (SpriteCache::Request& r : ListSpriteRequests(shown, ctx_.sprites(), o))
                if (r.name == name) {
                    looks.push_back(std::move(r));
                    break;
                }
        }
        image->sprite = own;
        for (SpriteCache::Request& r : ListSpriteRequests(shown, ctx_.sprites(), o))
            if (r.name == own) now.push_back(std::move(r));
    });
    // Many sprites, one shown at a time: when they would take more than a share of the budget, each is
    // held smaller (half the sides, a quarter or an eighth), to stand in, drawn stretched, while the one
    // shown is made at its own size by a worker (SpriteCache: a new size of a sprite on screen).
    std::size_t bytes = 0;
    for (const SpriteCache::Request& r : looks)
        bytes += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4u;
    const std::size_t share = ctx_.sprites().maxBytes() / kStandInShare;
    int shift = 0;
    while (shift < kStandInSteps && (bytes >> (2 * shift)) > share) ++shift;
    for (SpriteCache::Request& r : looks) {
        r.w = std::max(1, r.w >> shift);
        r.h = std::max(1, r.h >> shift);
    }
    // The look it has now is not held on its account, unless it is one of them at its size.
    if (shift > 0 || std::find(listed.begin(), listed.end(), own) == listed.end()) ctx_.sprites().Unhold(now);
    hinted_ += looks.size();
    ctx_.sprites().Hold(looks);
    std::vector<SpriteCache::Request>& held = byPicture_[&shown];
    held.insert(held.end(), looks.begin(), looks.end());
}

void SpritePrefetcher::WillTurn(GameObject& image) {
    if (image.destroyPending()) return;
    SpriteRequestOptions o = HintOptions();
    o.turned = true;
    std::vector<SpriteCache::Request> requests;
    AtRest(image, [&] { requests = ListSpriteRequests(image, ctx_.sprites(), o); });
    hinted_ += requests.size();
    ctx_.sprites().Hold(requests);
    std::vector<SpriteCache::Request>& held = byPicture_[&image];
    held.insert(held.end(), requests.begin(), requests.end());
}

void SpritePrefetcher::Done(GameObject& view) {
    std::vector<SpriteCache::Request> gone;
    std::vector<GameObject*> open{&view};
    while (!open.empty()) {
        GameObject* obj = open.back();
        open.pop_back();
        for (auto* byObject : {&byView_, &byPicture_}) {
            if (auto it = byObject->find(obj); it != byObject->end()) {
                gone.insert(gone.end(), it->second.begin(), it->second.end());
                byObject->erase(it);
            }
        }
        for (GameObject* child : obj->children()) open.push_back(child);
    }
    ctx_.sprites().Unhold(gone);
}

void SpritePrefetcher::Release() {
    byView_.clear();
    byPicture_.clear();
    ctx_.sprites().Release();
}

// Copies the first request that matches the image's own sprite, changing only the name. If "a" is
// drawn at 90 x 90, the list {"a", "", "b"} queues just "b" at 90 x 90.
void SpritePrefetcher::AlsoAs(const GameObject& shown, const std::vector<std::string>& sprites) {
    const Image* image = shown.Get<Image>();
    if (!image || image->sprite.empty()) return;
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    o.asShown = true;
    std::vector<SpriteCache::Request> looks;
    for (const SpriteCache::Request& r : ListSpriteRequests(shown, ctx_.sprites(), o)) {
        if (r.name != image->sprite) continue;  // a picture below it
        for (const std::string& name : sprites) {
            if (name.empty() || name == r.name) continue;
            SpriteCache::Request other = r;
            other.name = name;
            looks.push_back(std::move(other));
        }
        break;
    }
    prefetched_ += looks.size();
    ctx_.sprites().Prefetch(looks);
}

}  // namespace vx
