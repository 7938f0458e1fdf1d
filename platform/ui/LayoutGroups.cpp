#include "platform/ui/LayoutGroups.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {
constexpr float kDecelerationPerSecond = 0.135f;  // share of the fling speed left after one second
constexpr float kStopSpeed = 5;                   // units a second below which a fling stops
constexpr float kMaxSpeed = 8000;

// Canvas units per unit of the content's own frame.
float ContentScale(const GameObject& content) {
    const GameObject* parent = content.parent();
    float s = parent ? parent->rect().toCanvas.ScaleFactor() : 1;
    return (s > 1e-6f && std::isfinite(s)) ? s : 0;
}

float Clamp(float v, float lo, float hi) {
    if (!(v < hi)) v = hi;
    if (!(v > lo)) v = lo;
    return v;
}
}  // namespace

void ScrollRect::BeginDrag(Vec2 at) {
    dragging_ = true;
    last_ = at;
    velocity_ = {};
    frameMove_ = {};
}

void ScrollRect::Drag(Vec2 at) {
    if (!dragging_ || !content) return;
    float scale = ContentScale(*content);
    Vec2 delta = at - last_;
    last_ = at;
    if (scale == 0) return;
    Vec2 move{horizontal ? delta.x / scale : 0, vertical ? delta.y / scale : 0};
    if (!std::isfinite(move.x) || !std::isfinite(move.y)) return;
    content->rect().anchoredPosition = content->rect().anchoredPosition + move;
    frameMove_ = frameMove_ + move;
    ClampContent();
}

void ScrollRect::EndDrag() {
    dragging_ = false;
}

void ScrollRect::Scroll(float wheelLines) {
    if (!content || !std::isfinite(wheelLines)) return;
    velocity_ = {};
    // Wheel up (positive) shows what lies above: the content moves down.
    float step = wheelLines * wheelStep;
    if (!std::isfinite(step)) return;
    Vec2& pos = content->rect().anchoredPosition;
    if (vertical)
        pos.y += step;
    else if (horizontal)
        pos.x += step;
    ClampContent();
}

void ScrollRect::ClampContent() {
    if (!content || content->destroyPending()) return;
    float scale = ContentScale(*content);
    if (scale == 0) return;
    ForceRebuildLayoutImmediate(*content);
    const Rect view = rect().canvasBounds;
    const Rect c = content->rect().canvasBounds;
    Vec2 shift{};
    // The top (left) edge stays between the viewport's top and the point where the content's bottom
    // (right) edge meets the viewport's bottom; content shorter than the view keeps to the top.
    if (vertical) shift.y = Clamp(c.y, view.y - std::max(0.0f, c.h - view.h), view.y) - c.y;
    if (horizontal) shift.x = Clamp(c.x, view.x - std::max(0.0f, c.w - view.w), view.x) - c.x;
    if (shift.x == 0 && shift.y == 0) return;
    if (!std::isfinite(shift.x) || !std::isfinite(shift.y)) return;
    content->rect().anchoredPosition = content->rect().anchoredPosition + shift * (1 / scale);
    ForceRebuildLayoutImmediate(*content);
}

void ScrollRect::FrameUpdate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || !content) return;
    if (dragging_) {
        Vec2 v = frameMove_ * (1 / dt);
        velocity_ = {Clamp(v.x, -kMaxSpeed, kMaxSpeed), Clamp(v.y, -kMaxSpeed, kMaxSpeed)};
        frameMove_ = {};
        return;
    }
    if (velocity_.x == 0 && velocity_.y == 0) return;
    Vec2& pos = content->rect().anchoredPosition;
    pos = pos + velocity_ * dt;
    Vec2 before = pos;
    ClampContent();
    Vec2 after = content->rect().anchoredPosition;
    float decay = std::pow(kDecelerationPerSecond, dt);
    velocity_ = velocity_ * decay;
    if (after.x != before.x || std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0;
    if (after.y != before.y || std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0;
}

}  // namespace vx
