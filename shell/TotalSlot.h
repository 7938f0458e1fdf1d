#pragma once
// A result tile of a box opening's summary: on its first frame it shrinks to nothing and, after
// AnimationDelay seconds, grows back to full size over 0.1 s; the result sound plays as it starts to grow.
// A player in a hurry can have it shown at full size at once (ShowNow), before or during its entrance.
// While motion is reduced it stands at full size from its first frame.
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class TotalSlot : public vx::Component {
public:
    float AnimationDelay = 0;  // set by the creator before the tile's first frame

    // True once the tile stands at full size: its entrance has ended, or ShowNow cut it short.
    bool settled() const { return settled_; }
    // Puts the tile at full size now, its entrance cancelled (also when it has not begun: its first
    // frame then leaves it as it is). True when its result sound had not played yet, so the caller can
    // play one sound for all the tiles it hurried.
    bool ShowNow();

protected:
    void Start() override;

private:
    vx::TweenId tween_ = 0;
    bool settled_ = false;
    bool sounded_ = false;
};
