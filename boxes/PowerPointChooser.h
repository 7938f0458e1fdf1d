#pragma once
// On the power-point chooser's view: however the view is switched off (a pick, its close button, the
// back key closing it as a window), its tiles go with it.
#include "platform/scene/Component.h"

class powerPointsDropObj;

class PowerPointChooser : public vx::Component {
public:
    powerPointsDropObj* presenter = nullptr;

protected:
    void OnDisable() override;
};
