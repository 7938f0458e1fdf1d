/*
 * Scans an object's enabled components once, keeping the first of each kind that affects drawing,
 * and reads a fade and a disabled flag from them.
 */
#include "platform/sdl/DrawLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace vx {

float DrawLooks::GroupAlpha() const {
    if (!group) return 1;
    // Tested before clamping because clamp would pass NaN through; infinity also gives 0, while
    // 1.5 gives 1.
    return std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
}

bool DrawLooks::Disabled() const {
    return button && !button->interactable;
}

DrawLooks LooksOf(const GameObject& obj) {
    DrawLooks looks;
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (!looks.group) looks.group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!looks.button) looks.button = dynamic_cast<const Button*>(c.get());
        if (!looks.mask) looks.mask = dynamic_cast<const RectMask*>(c.get());
    }
    return looks;
}

}  // namespace vx
