#pragma once
// The side-menu button: `a` is 1 while the side menu is open, else 0.
#include "platform/scene/Component.h"

class menu_btn : public vx::Component {
public:
    int a = 0;
    void menuBtn();
};
