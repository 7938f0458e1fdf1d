#include "app/script/Tap.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScreenKeyboard.h"

namespace vxapp {

namespace {

bool IsWithin(const vx::GameObject* obj, const vx::GameObject* ancestor) {
    for (const vx::GameObject* o = obj; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The object's place in drawing order: its sibling index at each level from the root down.
std::vector<size_t> DrawPlace(const vx::GameObject* obj) {
    std::vector<size_t> place;
    for (const vx::GameObject* o = obj; o && o->parent(); o = o->parent()) place.push_back(o->siblingIndex());
    std::reverse(place.begin(), place.end());
    return place;
}

// True when `a` is drawn after `b` (children after their parent, later siblings after earlier ones).
bool DrawnAfter(const vx::GameObject* a, const vx::GameObject* b) {
    return DrawPlace(b) < DrawPlace(a);
}

// The nearest scroll viewport around the object whose visible area leaves the point out.
const vx::GameObject* MaskHiding(const vx::GameObject& obj, vx::Vec2 at) {
    for (const vx::GameObject* o = obj.parent(); o; o = o->parent())
        if (auto* mask = o->Get<vx::RectMask>();
            mask && mask->enabled() && !o->rect().canvasBounds.Contains(at))
            return o;
    return nullptr;
}

}  // namespace

bool AimAt(vx::Engine& engine, std::string_view nameOrPath, vx::Vec2& at, std::string& error) {
    const std::string shown = vx::QuoteForLog(nameOrPath);
    vx::GameObject* obj = engine.scene().Find(nameOrPath);
    if (!obj) {
        error = "no object " + shown;
        return false;
    }
    if (!obj->activeInHierarchy()) {
        error = shown + " is not shown";
        return false;
    }
    at = obj->rect().canvasBounds.Center();
    if (const vx::GameObject* mask = MaskHiding(*obj, at)) {
        error = shown + " is scrolled out of the visible area of " + vx::QuoteForLog(mask->Path());
        return false;
    }
    if (!(at.x >= 0 && at.y >= 0 && at.x < vx::kCanvasWidth && at.y < vx::kCanvasHeight)) {
        char where[64];
        std::snprintf(where, sizeof where, "%.0f, %.0f", static_cast<double>(at.x),
                      static_cast<double>(at.y));
        error = shown + " is off the screen (its centre is at " + where + ")";
        return false;
    }
    if (at.y >= vx::ScreenKeyboard::Top()) {
        error = shown + " is covered by the on-screen keyboard (a tap there lands on a key)";
        return false;
    }
    // What the finger touches first: the object itself, something inside it, or (for an object that
    // takes no taps itself, such as a label) what lies beneath it are all fine; something drawn over it
    // covers it.
    vx::GameObject* hit = engine.events().Raycast(at);
    if (hit && !IsWithin(hit, obj) && DrawnAfter(hit, obj)) {
        error = shown + " is covered by " + vx::QuoteForLog(hit->Path()) + " (a tap there lands on it)";
        return false;
    }
    return true;
}

bool Tap(vx::Engine& engine, std::string_view nameOrPath, std::string& error) {
    vx::Vec2 at;
    if (!AimAt(engine, nameOrPath, at, error)) return false;
    engine.Post(vx::PointerEvent{vx::PointerEvent::Down, at});
    engine.Post(vx::PointerEvent{vx::PointerEvent::Up, at});
    return true;
}

}  // namespace vxapp
