#pragma once
// The currency exchange on the shop panel: trades paid in the other currency, and video offers that pay
// through the advert manager. It also lists the bonus link buttons, whose claimed flags the save record
// keeps in this list's order.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class shop : public vx::Component {
public:
    std::vector<vx::GameObject*> btnBonus;  // each carries a btn_bonusShop
};
