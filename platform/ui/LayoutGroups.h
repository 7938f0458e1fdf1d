#pragma once
// Layout helpers that place children automatically (inventory grids, lists) and size content to fit.
//
// In this header: Padding, GridLayoutGroup, VerticalLayoutGroup, HorizontalLayoutGroup, ContentSizeFitter,
//   ScrollRect.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace vx {

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Lays active children out in rows of cells, left to right then top to bottom. Each child gets anchors
// at the group's top-left corner, its cell's size and position; its pivot is kept.
class GridLayoutGroup final : public Component {
public:
    Vec2 cellSize{200, 200};
    Vec2 spacing{10, 10};
    Padding padding;
    int columns = 0;         // 0: as many as fit the width
    bool centerRows = true;  // centre the block of used columns in the width; rows start at its left
};

// Stacks active children top to bottom (or left to right), keeping each child's own height (width).
class VerticalLayoutGroup final : public Component {
public:
    float spacing = 10;
    Padding padding;
    bool childForceExpandWidth = true;  // children take the full inner width
};
class HorizontalLayoutGroup final : public Component {
public:
    float spacing = 10;
    Padding padding;
    bool childForceExpandHeight = true;
};

// Sets the object's height (and/or width) to what its layout group needs.
class ContentSizeFitter final : public Component {
public:
    bool fitHeight = true;
    bool fitWidth = false;
};

// A scrolled view: drag or mouse wheel moves `content` inside the object's rectangle, clamped so the
// content stays in view. The object should also carry a RectMask.
class ScrollRect : public Component {
public:
    ScrollRect() { wantsFrameUpdate_ = true; }
    GameObject* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 120;
    // Input from the event system, in canvas units.
    void BeginDrag(Vec2 at);
    void Drag(Vec2 at);
    void EndDrag();
    void Scroll(float wheelLines);
    bool dragging() const { return dragging_; }
    void ClampContent();

protected:
    void FrameUpdate(float dt) override;

private:
    bool dragging_ = false;
    Vec2 last_{};
    Vec2 velocity_{};   // content units a second, after a drag ends (decays)
    Vec2 frameMove_{};  // moved by the drag since the last frame
};

}  // namespace vx
