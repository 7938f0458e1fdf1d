#include "platform/sdl/SpritePrefetcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SpriteRequests.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {

constexpr int kMaxDepth = 256;

// Hidden objects whose parent is shown, in tree order.
void FindHidden(GameObject& obj, int depth, std::vector<GameObject*>& out) {
    if (depth >= kMaxDepth) return;
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        GameObject* ch = obj.child(i);
        if (!ch || ch->destroyPending()) continue;
        if (ch->activeSelf())
            FindHidden(*ch, depth + 1, out);
        else
            out.push_back(ch);
    }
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
        const float area = std::isfinite(b.w * b.h) ? std::max(0.0f, b.w * b.h) : 0.0f;
        screens.push_back({area, std::move(requests)});
    }
    // The largest screens first (whole panels before the small windows and the parts of a view).
    std::stable_sort(screens.begin(), screens.end(),
                     [](const Screen& a, const Screen& b) { return a.area > b.area; });
    std::vector<SpriteCache::Request> all;
    for (Screen& s : screens) all.insert(all.end(), s.requests.begin(), s.requests.end());
    screens_ = screens.size();
    prefetched_ += all.size();
    ctx_.sprites().Prefetch(all);
}

void SpritePrefetcher::WillShow(GameObject& view) {
    if (view.destroyPending()) return;
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    o.asShown = true;
    ForceRebuildLayoutImmediate(view);  // where it will be shown, from its parent's last layout
    const std::vector<SpriteCache::Request> requests = ListSpriteRequests(view, ctx_.sprites(), o);
    hinted_ += requests.size();
    ctx_.sprites().Hold(requests);
}

void SpritePrefetcher::WillShowAs(GameObject& shown, const std::vector<std::string>& sprites) {
    Image* image = shown.Get<Image>();
    if (!image || shown.destroyPending()) return;
    SpriteRequestOptions o;
    o.viewport = ctx_.Viewport();
    o.softwareTarget = ctx_.SoftwareTarget() != nullptr;
    o.asShown = true;
    // Listed with each sprite in place in turn (a picture that keeps its proportions takes each one's
    // own), then the picture gets its own back; nothing is drawn in between.
    const std::string own = image->sprite;
    std::vector<SpriteCache::Request> looks;
    for (const std::string& name : sprites) {
        if (name.empty()) continue;
        image->sprite = name;
        for (SpriteCache::Request& r : ListSpriteRequests(shown, ctx_.sprites(), o))
            if (r.name == name) {
                looks.push_back(std::move(r));
                break;
            }
    }
    image->sprite = own;
    hinted_ += looks.size();
    ctx_.sprites().Hold(looks);
}

void SpritePrefetcher::Release() {
    ctx_.sprites().Release();
}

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
