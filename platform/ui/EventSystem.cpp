#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroups.h"

namespace vx {

namespace {

constexpr float kDragThreshold = 20;  // canvas units a press may wander before it becomes a drag

template <class T>
T* Enabled(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

bool InsideRect(const GameObject& obj, Vec2 at) {
    Affine inv;
    if (!obj.rect().toCanvas.Invert(inv)) return false;
    return obj.rect().localRect.Contains(inv.Apply(at));
}

bool IsRaycastGraphic(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled() && g->raycastTarget)
            return true;
    return false;
}

// The topmost raycast target in a subtree: children after their parent and later siblings on top, so
// the walk goes through them backwards. A graphic's colour alpha does not matter: an invisible image is
// still a target (full-screen blockers and tap overlays rely on it).
GameObject* HitIn(GameObject& obj, Vec2 at) {
    if (!obj.activeSelf() || obj.destroyPending()) return nullptr;
    if (auto* group = Enabled<CanvasGroup>(obj); group && !group->blocksRaycasts) return nullptr;
    if (Enabled<RectMask>(obj) && !InsideRect(obj, at)) return nullptr;
    for (size_t i = obj.childCount(); i-- > 0;)
        if (GameObject* ch = obj.child(i))
            if (GameObject* hit = HitIn(*ch, at)) return hit;
    if (IsRaycastGraphic(obj) && InsideRect(obj, at)) return &obj;
    return nullptr;
}

GameObject* TopmostOverlayIn(GameObject& obj) {
    if (!obj.activeSelf() || obj.destroyPending()) return nullptr;
    for (size_t i = obj.childCount(); i-- > 0;)
        if (GameObject* ch = obj.child(i))
            if (GameObject* found = TopmostOverlayIn(*ch)) return found;
    return Enabled<TapOverlay>(obj) ? &obj : nullptr;
}

bool HasPressHandler(const GameObject& obj) {
    return Enabled<Button>(obj) || Enabled<InputField>(obj) || Enabled<Dropdown>(obj) || Enabled<Slider>(obj);
}

// The nearest object at or above `hit` that handles presses (whether or not it is interactable now).
GameObject* PressHandler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (HasPressHandler(*o)) return o;
    return nullptr;
}

ScrollRect* ScrollHandler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (auto* s = Enabled<ScrollRect>(*o)) return s;
    return nullptr;
}

// Whether a press handler would act on a tap now.
bool TakesTap(const GameObject& obj) {
    if (!CanvasGroup::AllowsInteraction(obj)) return false;
    if (auto* b = Enabled<Button>(obj)) return b->interactable;
    if (Enabled<InputField>(obj) || Enabled<Dropdown>(obj)) return true;
    if (auto* s = Enabled<Slider>(obj)) return s->interactable;
    return false;
}

void SetPressedLook(GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* b = Enabled<Button>(*obj))
        b->SetPressed(on && b->interactable && CanvasGroup::AllowsInteraction(*obj));
}

// A completed tap on a press handler.
void Activate(GameObject& obj) {
    if (auto* b = Enabled<Button>(obj)) {
        b->Click();
        return;
    }
    if (!CanvasGroup::AllowsInteraction(obj)) return;
    if (auto* f = Enabled<InputField>(obj)) {
        f->ActivateInputField();
        return;
    }
    if (auto* d = Enabled<Dropdown>(obj)) d->Show();
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 at) const {
    GameObject* root = scene_.root();
    if (!root || !std::isfinite(at.x) || !std::isfinite(at.y)) return nullptr;
    return HitIn(*root, at);
}

GameObject* EventSystem::TapTargetAt(Vec2 at) const {
    GameObject* hit = Raycast(at);
    for (GameObject* o = hit; o; o = o->parent()) {
        if (HasPressHandler(*o)) {
            if (TakesTap(*o)) return o;
            // A handler that is not interactable swallows the tap, unless a scroll view can drag it.
            return Enabled<ScrollRect>(*o) ? o : nullptr;
        }
        if (Enabled<ScrollRect>(*o)) return o;
    }
    return nullptr;
}

void EventSystem::PointerDown(Vec2 at) {
    pointerHeld_ = true;
    ++pressCount_;
    if (GameObject* old = pressed_.get()) SetPressedLook(old, false);
    if (ScrollRect* s = dragging_.get() ? Enabled<ScrollRect>(*dragging_.get()) : nullptr; s && s->dragging())
        s->EndDrag();
    GameObject* hit = Raycast(at);
    GameObject* handler = PressHandler(hit);
    ScrollRect* scroll = ScrollHandler(hit);
    pressed_ = handler;
    dragging_ = scroll ? scroll->gameObject() : nullptr;
    pressAt_ = at;
    moved_ = false;

    // A press anywhere but on the focused field ends its edit.
    if (InputField* focused = InputField::Focused(); focused && focused->gameObject() != handler)
        focused->DeactivateInputField();
    SetPressedLook(pressed_.get(), true);
}

void EventSystem::PointerMove(Vec2 at) {
    GameObject* pressed = pressed_.get();
    GameObject* dragObj = dragging_.get();
    if (!pressed && !dragObj) return;
    ScrollRect* scroll = dragObj ? Enabled<ScrollRect>(*dragObj) : nullptr;
    if (!moved_ && Distance(at, pressAt_) > kDragThreshold) {
        moved_ = true;
        if (scroll) {
            // The press becomes a drag of the scroll view; no click follows.
            SetPressedLook(pressed, false);
            pressed_ = Weak<GameObject>();
            pressed = nullptr;
            scroll->BeginDrag(pressAt_);
        }
    }
    if (scroll && scroll->dragging()) {
        scroll->Drag(at);
        return;
    }
    // The pressed look follows whether the pointer is still over the pressed object.
    if (pressed) SetPressedLook(pressed, PressHandler(Raycast(at)) == pressed);
}

void EventSystem::PointerUp(Vec2 at) {
    pointerHeld_ = false;
    GameObject* dragObj = dragging_.get();
    ScrollRect* scroll = dragObj ? Enabled<ScrollRect>(*dragObj) : nullptr;
    dragging_ = Weak<GameObject>();
    if (scroll && scroll->dragging()) {
        scroll->Drag(at);
        scroll->EndDrag();
        pressed_ = Weak<GameObject>();
        return;
    }
    GameObject* pressed = pressed_.get();
    pressed_ = Weak<GameObject>();
    if (!pressed) return;
    SetPressedLook(pressed, false);
    if (PressHandler(Raycast(at)) != pressed) return;  // released somewhere else: no click
    Activate(*pressed);
}

void EventSystem::Wheel(Vec2 at, float lines) {
    if (ScrollRect* s = ScrollHandler(Raycast(at))) s->Scroll(lines);
}

void EventSystem::TextInput(const std::string& utf8) {
    if (InputField* f = InputField::Focused()) f->InsertText(utf8);
}

void EventSystem::Key(const std::string& name) {
    if (InputField* f = InputField::Focused()) {
        if (name == "Backspace")
            f->Backspace();
        else if (name == "Delete")
            f->Delete();
        else if (name == "Left")
            f->MoveCaretLeft();
        else if (name == "Right")
            f->MoveCaretRight();
        else if (name == "Home")
            f->MoveCaretToStart();
        else if (name == "End")
            f->MoveCaretToEnd();
        else if (name == "Return" || name == "KP_Enter")
            f->DeactivateInputField();
    }
    onKey.Invoke(name);
}

void EventSystem::KeyHoldStart(const std::string& name) {
    if (!keyHeld(name)) heldKeys_.push_back(name);
}

void EventSystem::KeyHoldEnd(const std::string& name) {
    std::erase(heldKeys_, name);
}

bool EventSystem::keyHeld(const std::string& name) const {
    for (const std::string& k : heldKeys_)
        if (k == name) return true;
    return false;
}

void EventSystem::ReleaseHolds() {
    heldKeys_.clear();
    pointerHeld_ = false;
}

bool EventSystem::TapTopmostOverlay() {
    GameObject* root = scene_.root();
    GameObject* overlay = root ? TopmostOverlayIn(*root) : nullptr;
    if (!overlay) return false;
    Tap(overlay->rect().canvasBounds.Center());
    return true;
}

}  // namespace vx
