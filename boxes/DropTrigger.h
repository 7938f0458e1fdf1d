#pragma once
// On a tappable overlay of the box opening (the closed box, each presenter's view, the summary): a tap
// hides `drop_obj` and advances the opening when the overlay was shown during one; an overlay shown
// outside an opening (a shop reward, a debug drop) instead brings back the panel that was showing.
// Whether an opening ran is captured each time the overlay is activated. On the summary, a tap while
// its tiles still pop in shows them all at once and goes no further (BoxOpen::HurrySummary).
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class DropTrigger : public vx::Component {
public:
    vx::GameObject* drop_obj = nullptr;

    // The live opening flag (nothing in the game reads it).
    bool getBool() const;
    void TriggerBtn();

protected:
    // The tap listener is registered when the overlay is first activated (not a frame later), so the
    // first tap on a freshly shown overlay is never lost.
    void Awake() override;
    void OnEnable() override;

private:
    bool boxOpening = false;
};
