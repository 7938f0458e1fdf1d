#pragma once
// On the info panel: switches the rating blocks off whenever the panel closes, so the next skirmer
// shown lights only its own.
#include "platform/scene/Component.h"

class Skirmer_infoPanRefresher : public vx::Component {
protected:
    void OnDisable() override;
};
