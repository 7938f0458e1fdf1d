#pragma once
// On the info panel: remembers the frame in which the panel last closed, so the collection that Back
// returns to in that same frame keeps the place it was scrolled to (InventoryView).
#include <cstdint>

#include "platform/scene/Component.h"

class SkirmerInfoClosed : public vx::Component {
public:
    // The frame of the last closing; 0 before the panel ever closed.
    uint64_t closedFrame() const { return closedFrame_; }

protected:
    void OnDisable() override;

private:
    uint64_t closedFrame_ = 0;
};
