#pragma once
// Shows a hint in place of a text that is empty when the screen starts (the player's name before one
// is chosen): on its first frame the hint is on exactly when the watched text is empty. Both are
// authored and checked when the component wakes.
#include "platform/scene/Component.h"

namespace vx {
class GameObject;
class Text;
}  // namespace vx

class EmptyTextHint : public vx::Component {
public:
    vx::Text* watched = nullptr;
    vx::GameObject* hint = nullptr;

protected:
    void Awake() override;
    // Starts run in tree order, after the game manager has written the name.
    void Start() override;
};
