#pragma once
// Shows a hint in place of a text while that text is empty (the player's name before one is chosen):
// the hint is on exactly when the watched text is empty, from the first frame on and every frame after,
// so a name given on the name screen takes the hint's place at once. Both are authored and checked when
// the component wakes.
#include "platform/scene/Component.h"

namespace vx {
class GameObject;
class Text;
}  // namespace vx

class EmptyTextHint : public vx::Component {
public:
    vx::Text* watched = nullptr;
    vx::GameObject* hint = nullptr;

    EmptyTextHint() { wantsFrameUpdate_ = true; }

protected:
    void Awake() override;
    // Starts run in tree order, after the game manager has written the name.
    void Start() override { Follow(); }
    void OnEnable() override { Follow(); }
    void FrameUpdate(float) override { Follow(); }

private:
    void Follow();
};
