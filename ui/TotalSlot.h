#pragma once
// A result tile of a box opening's summary: on its first frame it shrinks to nothing and, after
// AnimationDelay seconds, grows back to full size over 0.1 s; the result sound plays as it starts to grow.
#include "platform/scene/Component.h"

class TotalSlot : public vx::Component {
public:
    float AnimationDelay = 0;  // set by the creator before the tile's first frame

protected:
    void Start() override;
};
