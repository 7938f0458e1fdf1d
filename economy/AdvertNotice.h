#pragma once
// A notice that comes and goes by itself (the "an advert is coming" banner): each time its object is
// switched on it pops in (0.2 s, OutBack), stays, fades out over its last 0.3 s and switches its object
// off `seconds` after it appeared. The object needs a CanvasGroup for the fade (without one only the
// scale moves).
#include "platform/scene/Component.h"

class AdvertNotice : public vx::Component {
public:
    static constexpr float kPopIn = 0.2f;
    static constexpr float kFadeOut = 0.3f;

    float seconds = 8;

    AdvertNotice() { wantsFrameUpdate_ = true; }
    float shownFor() const { return shownFor_; }

protected:
    void OnEnable() override;
    void FrameUpdate(float dt) override;

private:
    void Apply();
    float shownFor_ = 0;
};
