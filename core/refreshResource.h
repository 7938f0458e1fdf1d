#pragma once
// A plain wallet readout: each time its object is activated, the Text on it shows the coins (when
// `coin` is set) and then the gems (when `gem` is set) in plain digits. It does not follow later changes.
#include "platform/scene/Component.h"

class Player;

class refreshResource : public vx::Component {
public:
    bool coin = false;
    bool gem = false;

    // The wallet of the game manager (null while there is none).
    Player* player() const;

protected:
    void OnEnable() override;
};
