#pragma once
// A button that grants one fixed drop through the presenters, outside any box opening (the debug
// panel's buttons). `name_item`: "Coin" and "Gem" grant `value` of the currency, "NewSkirmer" unlocks
// the skirmer at catalogue index `value`, "GetPowerPoints" (and "Box") open the power-point chooser for
// `value` points; any other name does nothing. While an opening runs the button does nothing (logged),
// so the opening's state is never broken.
#include <string>

#include "platform/scene/Component.h"

class dropItem : public vx::Component {
public:
    std::string name_item;
    int value = 0;

    void BtnItem_drop();

protected:
    void Awake() override;
};
