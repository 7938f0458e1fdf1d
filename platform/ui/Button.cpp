/*
 * Turns taps into clicks and keeps slider values within their range. A click asks the canvas
 * groups above the button first, and both slider setters share one clamp.
 */
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace vx {

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g && g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled() || gameObject()->destroyPending()) return;
    if (!CanvasGroup::AllowsInteraction(*gameObject())) return;
    onClick.Invoke();
}

namespace {
// The value limited to [lo, hi]; an inverted range holds only lo, and NaN becomes lo.
float ClampToRange(float v, float lo, float hi) {
    if (std::isnan(v)) return lo;
    // The upper bound goes first so that lo wins in an inverted range: with lo 5 and hi 2, 3
    // becomes 2 and then 5.
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}
}  // namespace

void Slider::SetValueWithoutNotify(float v) {
    value_ = ClampToRange(v, minValue, maxValue);
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before && !(std::isnan(value_) && std::isnan(before))) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    if (!(range > 0) || !std::isfinite(range)) return 0;
    // Clamped again because the public bounds may have changed since the value was stored.
    float n = (ClampToRange(value_, minValue, maxValue) - minValue) / range;
    return ClampToRange(n, 0, 1);
}

}  // namespace vx
