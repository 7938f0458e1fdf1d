#pragma once
// On an inventory object that carries a ContentSizeFitter: each time it is shown, the layout is
// brought up to date and the fitter recomputes the content's size.
#include "platform/scene/Component.h"

class InventoryRefresher : public vx::Component {
protected:
    void OnEnable() override;
};
