#pragma once
// The components on an object that change how its subtree is drawn: a canvas group fades it, a button
// that is not interactable gives it the disabled look, a rect mask clips it. One reading for the
// renderer and for the sprite requests that make its pictures ahead.
namespace vx {

class GameObject;
class CanvasGroup;
class Button;
class RectMask;

struct DrawLooks {
    const CanvasGroup* group = nullptr;  // the first enabled one of each
    const Button* button = nullptr;
    const RectMask* mask = nullptr;

    static constexpr float kDisabledAlpha = 0.6f;  // the disabled look's fade

    // The group's fade, 0 to 1 (1 without a group; a value that is not a number hides the subtree).
    float GroupAlpha() const;
    // Under a button that is not interactable.
    bool Disabled() const;
};

DrawLooks LooksOf(const GameObject& obj);

}  // namespace vx
