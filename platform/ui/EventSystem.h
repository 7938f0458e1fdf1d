#pragma once
// Input routing. A pointer position is in canvas units. A press goes to the topmost raycast target under
// the pointer (later siblings and children are on top; inactive objects, graphics with raycastTarget off,
// groups with blocksRaycasts off and points outside a RectMask are skipped); the press belongs to the
// nearest Button, InputField, Dropdown, Slider or ScrollRect at or above that target. A target with none
// of them swallows the tap: an overlay blocks what lies under it, for a finger and for a test alike.
// A graphic's colour alpha does not matter: an invisible image still takes (and blocks) taps, which
// full-screen blockers and tap overlays rely on; set raycastTarget off to let taps through instead.
// A button that is not interactable (or sits in a group that is not) swallows the tap without a click.
// A press that moves more than 20 units inside a ScrollRect becomes a drag of it, and clicks nothing.
// A press anywhere but on the focused InputField ends its edit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Event.h"

namespace vx {

class Scene;

class EventSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    void PointerDown(Vec2 at);
    void PointerMove(Vec2 at);
    void PointerUp(Vec2 at);
    void Wheel(Vec2 at, float lines);
    void Tap(Vec2 at) {
        PointerDown(at);
        PointerUp(at);
    }
    // Text typed into the focused input field; keys by SDL-style name ("Escape", "Return", "Backspace",
    // "Space", "F11"). Backspace, Delete, Left, Right, Home, End and Return act on the focused field;
    // every key is also passed to onKey.
    void TextInput(const std::string& utf8);
    void Key(const std::string& name);
    // Enter and Space: taps the topmost active TapOverlay; false when none is shown.
    bool TapTopmostOverlay();

    // Held input, for screens that advance while a finger or a key stays down. The pointer is held from
    // a press to its release, wherever it went. A key is held between KeyHoldStart and KeyHoldEnd, which
    // only a front end that sees key releases sends (a script's key press is never held); a pause
    // releases everything.
    bool pointerHeld() const { return pointerHeld_; }
    // How many presses have begun so far, so that one pressed and released within a frame is seen too.
    uint64_t pressCount() const { return pressCount_; }
    void KeyHoldStart(const std::string& name);
    void KeyHoldEnd(const std::string& name);
    bool keyHeld(const std::string& name) const;
    void ReleaseHolds();

    // The topmost raycast target at a point, or null.
    GameObject* Raycast(Vec2 at) const;
    // The object that would take a tap at a point (a button and so on), or null when blocked or empty.
    GameObject* TapTargetAt(Vec2 at) const;

    Event<const std::string&> onKey;  // game code listens (the back key) with its object as owner

private:
    Scene& scene_;
    Weak<GameObject> pressed_;
    Weak<GameObject> dragging_;
    Vec2 pressAt_{};
    bool moved_ = false;
    bool pointerHeld_ = false;
    uint64_t pressCount_ = 0;
    std::vector<std::string> heldKeys_;
};

}  // namespace vx
