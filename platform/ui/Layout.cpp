#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroups.h"

namespace vx {

namespace {

// A finite, non-negative length (a NaN or negative size becomes 0; infinities are capped).
float Length(float v) {
    if (!(v > 0)) return 0;
    return std::min(v, 1e7f);
}

// The components the layout pass acts on, found in one walk over an object's components. The pass runs
// every frame over every shown object, so it matches exact types instead of a dynamic_cast for each kind
// on each component (nothing derives from these widgets). Each is the object's first of its kind, and
// null when that one is disabled.
struct LayoutParts {
    ContentSizeFitter* fitter = nullptr;
    Slider* slider = nullptr;
    GridLayoutGroup* grid = nullptr;
    VerticalLayoutGroup* vertical = nullptr;
    HorizontalLayoutGroup* horizontal = nullptr;
};

template <class T>
void Take(T*& slot, bool& seen, Component& c) {
    if (seen) return;
    seen = true;
    if (c.enabled()) slot = static_cast<T*>(&c);
}

LayoutParts PartsOf(const GameObject& obj) {
    LayoutParts p;
    bool fitter = false, slider = false, grid = false, vertical = false, horizontal = false;
    for (const auto& owned : obj.components()) {
        Component* c = owned.get();
        if (!c) continue;
        const std::type_info& t = typeid(*c);
        if (t == typeid(ContentSizeFitter))
            Take(p.fitter, fitter, *c);
        else if (t == typeid(Slider))
            Take(p.slider, slider, *c);
        else if (t == typeid(GridLayoutGroup))
            Take(p.grid, grid, *c);
        else if (t == typeid(VerticalLayoutGroup))
            Take(p.vertical, vertical, *c);
        else if (t == typeid(HorizontalLayoutGroup))
            Take(p.horizontal, horizontal, *c);
    }
    return p;
}

std::vector<GameObject*> ActiveChildren(const GameObject& obj) {
    std::vector<GameObject*> out;
    out.reserve(obj.childCount());
    for (size_t i = 0; i < obj.childCount(); ++i) {
        GameObject* ch = obj.child(i);
        if (ch && ch->activeSelf() && !ch->destroyPending()) out.push_back(ch);
    }
    return out;
}

// The size an object would take if laid out in a parent rectangle of the given size (only what the
// groups need: point anchors keep sizeDelta; stretched axes keep their last laid-out length).
Vec2 OwnSize(const GameObject& obj) {
    const RectTransform& rt = obj.rect();
    float w = rt.anchorMin.x == rt.anchorMax.x ? rt.sizeDelta.x : rt.localRect.w;
    float h = rt.anchorMin.y == rt.anchorMax.y ? rt.sizeDelta.y : rt.localRect.h;
    return {Length(w), Length(h)};
}

Vec2 NeededSize(const GameObject& obj, float width);

// A child's size as its parent's group sees it: its own size, or what its own fitter asks for.
Vec2 ChildSize(const GameObject& child, float widthHint) {
    Vec2 size = OwnSize(child);
    if (auto* fit = PartsOf(child).fitter) {
        Vec2 need = NeededSize(child, fit->fitWidth ? widthHint : size.x);
        if (fit->fitWidth) size.x = need.x;
        if (fit->fitHeight) size.y = need.y;
    }
    return size;
}

int GridColumns(const GridLayoutGroup& g, float innerWidth, size_t count) {
    if (count == 0) return 1;
    int maxCols = static_cast<int>(std::min<size_t>(count, 100000));
    if (g.columns > 0) return std::min(g.columns, maxCols);
    float step = Length(g.cellSize.x) + g.spacing.x;
    if (!(step > 0)) return maxCols;
    float fit = std::floor((Length(innerWidth) + g.spacing.x) / step);
    if (!(fit >= 1)) return 1;
    if (fit >= static_cast<float>(maxCols)) return maxCols;
    return static_cast<int>(fit);
}

// What an object's layout group needs for its active children (padding included). Width is the width
// the group has to fill (it decides how many grid columns fit).
Vec2 NeededSize(const GameObject& obj, float width) {
    const LayoutParts parts = PartsOf(obj);
    if (!parts.grid && !parts.vertical && !parts.horizontal) return OwnSize(obj);
    std::vector<GameObject*> kids = ActiveChildren(obj);
    size_t n = kids.size();
    if (auto* g = parts.grid) {
        const Padding& p = g->padding;
        float inner = width - p.left - p.right;
        // Without a width to fill (a fitter sizing the width too) a flexible grid is one row.
        int cols = (g->columns > 0 || width > 0) ? GridColumns(*g, inner, n)
                                                 : static_cast<int>(std::clamp<size_t>(n, 1, 100000));
        size_t rows = n == 0 ? 0 : (n + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols);
        size_t usedCols = n == 0 ? 0 : std::min(n, static_cast<size_t>(cols));
        auto span = [](size_t k, float cell, float gap) {
            return k == 0 ? 0.0f : static_cast<float>(k) * Length(cell) + static_cast<float>(k - 1) * gap;
        };
        return {p.left + p.right + span(usedCols, g->cellSize.x, g->spacing.x),
                p.top + p.bottom + span(rows, g->cellSize.y, g->spacing.y)};
    }
    if (auto* v = parts.vertical) {
        const Padding& p = v->padding;
        float inner = width - p.left - p.right;
        float h = 0, w = 0;
        for (size_t i = 0; i < n; ++i) {
            Vec2 s = ChildSize(*kids[i], inner);
            h += s.y + (i > 0 ? v->spacing : 0);
            w = std::max(w, s.x);
        }
        return {p.left + p.right + w, p.top + p.bottom + h};
    }
    if (auto* hz = parts.horizontal) {
        const Padding& p = hz->padding;
        float w = 0, h = 0;
        for (size_t i = 0; i < n; ++i) {
            Vec2 s = ChildSize(*kids[i], 0);
            w += s.x + (i > 0 ? hz->spacing : 0);
            h = std::max(h, s.y);
        }
        return {p.left + p.right + w, p.top + p.bottom + h};
    }
    return OwnSize(obj);
}

// Sets a child's anchors to its parent's top-left corner and places its rectangle at (x, y, w, h) of
// the parent's local rectangle, keeping its pivot.
void PlaceChild(GameObject& child, float x, float y, float w, float h) {
    RectTransform& rt = child.rect();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {x + w * rt.pivot.x, y + h * rt.pivot.y};
}

void RunGroups(GameObject& obj, const LayoutParts& parts) {
    const Rect& r = obj.rect().localRect;
    if (auto* g = parts.grid) {
        std::vector<GameObject*> kids = ActiveChildren(obj);
        if (kids.empty()) return;
        const Padding& p = g->padding;
        float inner = r.w - p.left - p.right;
        int cols = GridColumns(*g, inner, kids.size());
        float cw = Length(g->cellSize.x), chh = Length(g->cellSize.y);
        size_t usedCols = std::min(kids.size(), static_cast<size_t>(cols));
        float blockW = static_cast<float>(usedCols) * cw + static_cast<float>(usedCols - 1) * g->spacing.x;
        float left = p.left;
        if (g->centerRows) left += (inner - blockW) * 0.5f;
        for (size_t i = 0; i < kids.size(); ++i) {
            size_t col = i % static_cast<size_t>(cols), row = i / static_cast<size_t>(cols);
            PlaceChild(*kids[i], left + static_cast<float>(col) * (cw + g->spacing.x),
                       p.top + static_cast<float>(row) * (chh + g->spacing.y), cw, chh);
        }
        return;
    }
    if (auto* v = parts.vertical) {
        const Padding& p = v->padding;
        float inner = Length(r.w - p.left - p.right);
        float y = p.top;
        for (GameObject* k : ActiveChildren(obj)) {
            Vec2 s = ChildSize(*k, inner);
            float w = v->childForceExpandWidth ? inner : s.x;
            PlaceChild(*k, p.left, y, w, s.y);
            y += s.y + v->spacing;
        }
        return;
    }
    if (auto* hz = parts.horizontal) {
        const Padding& p = hz->padding;
        float inner = Length(r.h - p.top - p.bottom);
        float x = p.left;
        for (GameObject* k : ActiveChildren(obj)) {
            Vec2 s = ChildSize(*k, 0);
            float h = hz->childForceExpandHeight ? inner : s.y;
            PlaceChild(*k, x, p.top, s.x, h);
            x += s.x + hz->spacing;
        }
    }
}

void PlaceSliderFill(const Slider& slider) {
    if (!slider.fill) return;
    RectTransform& fr = slider.fill->rect();
    fr.anchorMin = {0, 0};
    fr.anchorMax = {slider.normalizedValue(), 1};
    fr.sizeDelta = {0, 0};
    fr.anchoredPosition = {0, 0};
    if (auto* img = slider.fill->Get<Image>())
        img->color = slider.interactable ? slider.fillColor : slider.disabledFillColor;
}

Rect BoundsOf(const Affine& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void LayoutChildren(GameObject& obj, const LayoutParts& parts);

// Lays out one object inside its parent's rectangle (in the parent's frame), then its subtree.
void LayoutNode(GameObject& obj, const Rect& parent, const Affine& parentToCanvas) {
    const LayoutParts parts = PartsOf(obj);
    RectTransform& rt = obj.rect();
    Vec2 amin{parent.x + rt.anchorMin.x * parent.w, parent.y + rt.anchorMin.y * parent.h};
    Vec2 amax{parent.x + rt.anchorMax.x * parent.w, parent.y + rt.anchorMax.y * parent.h};
    Vec2 anchorSize = amax - amin;
    if (auto* fit = parts.fitter) {
        Vec2 need = NeededSize(obj, fit->fitWidth ? 0 : Length(anchorSize.x + rt.sizeDelta.x));
        if (fit->fitWidth) rt.sizeDelta.x = need.x - anchorSize.x;
        if (fit->fitHeight) rt.sizeDelta.y = need.y - anchorSize.y;
    }
    Vec2 size{Length(anchorSize.x + rt.sizeDelta.x), Length(anchorSize.y + rt.sizeDelta.y)};
    Vec2 pivotPoint{amin.x + anchorSize.x * rt.pivot.x + rt.anchoredPosition.x,
                    amin.y + anchorSize.y * rt.pivot.y + rt.anchoredPosition.y};
    rt.localRect = {pivotPoint.x - size.x * rt.pivot.x, pivotPoint.y - size.y * rt.pivot.y, size.x, size.y};
    Affine own = Affine::Translate(pivotPoint.x, pivotPoint.y) * Affine::RotateDeg(rt.localEuler.z) *
                 Affine::Scale(rt.localScale.x, rt.localScale.y) *
                 Affine::Translate(-pivotPoint.x, -pivotPoint.y);
    rt.toCanvas = parentToCanvas * own;
    rt.canvasBounds = BoundsOf(rt.toCanvas, rt.localRect);
    LayoutChildren(obj, parts);
}

void LayoutChildren(GameObject& obj, const LayoutParts& parts) {
    if (parts.slider) PlaceSliderFill(*parts.slider);
    RunGroups(obj, parts);
    const Rect r = obj.rect().localRect;
    const Affine m = obj.rect().toCanvas;
    // A hidden subtree keeps its last result; it is laid out again the moment it is shown.
    for (size_t i = 0; i < obj.childCount(); ++i)
        if (GameObject* ch = obj.child(i); ch && ch->activeSelf()) LayoutNode(*ch, r, m);
}

bool HasGroup(const GameObject& obj) {
    const LayoutParts p = PartsOf(obj);
    return p.grid || p.vertical || p.horizontal;
}

}  // namespace

void LayoutTree(GameObject& root, Vec2 canvasSize) {
    RectTransform& rt = root.rect();
    rt.localRect = {0, 0, Length(canvasSize.x), Length(canvasSize.y)};
    rt.toCanvas = Affine{};
    rt.canvasBounds = rt.localRect;
    LayoutChildren(root, PartsOf(root));
}

void ForceRebuildLayoutImmediate(GameObject& obj) {
    GameObject* parent = obj.parent();
    if (!parent) {
        // The root keeps the canvas it was last laid out on (the reference canvas before the first pass).
        const Rect& last = obj.rect().localRect;
        if (last.w > 0 && last.h > 0)
            LayoutTree(obj, {last.w, last.h});
        else
            LayoutTree(obj);
        return;
    }
    // A child of a layout group is placed by that group: rebuild from the group so its siblings follow.
    if (HasGroup(*parent)) {
        ForceRebuildLayoutImmediate(*parent);
        return;
    }
    LayoutNode(obj, parent->rect().localRect, parent->rect().toCanvas);
}

// Every program that lays out also lays out what it shows (see GameObject::SetShownHook).
namespace {
const bool kShownHookInstalled = (GameObject::SetShownHook(&ForceRebuildLayoutImmediate), true);
}  // namespace

}  // namespace vx
