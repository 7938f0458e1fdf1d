#pragma once
// The slide of the side menu (on the side-menu panel): child 0 carries an image, children 1 to 3 are the
// three menu buttons.
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Ease.h"

class menuAnim : public vx::Component {
public:
    vx::Curve inType;
    vx::Curve btnType;
    vx::Curve outType;  // authored; no motion uses it
    vx::Curve outAnim;  // authored; no motion uses it

    void OnShow();
    void OnClose();
    void disable();

protected:
    void OnEnable() override;  // runs OnShow

private:
    vx::RectTransform* obj = nullptr;
};
