#pragma once
// The wallet and profile: the name entered at first start (empty until then), coins and gems.
// The starting values are authored by the scene builder; the save controller overwrites them from
// the save record. Change coins and gems with AddAmount/SubAmount (core/Amounts.h), then call
// GameManager::RefreshGameValue().
#include <string>

#include "platform/scene/Component.h"

class Player : public vx::Component {
public:
    std::string PlayerName;
    int coins = 0;
    int gems = 0;
};
