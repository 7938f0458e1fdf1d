#pragma once
// The slide of the side menu (on the side-menu panel): child 0 carries an image, children 1 to 3 are the
// three menu buttons. Positions are anchored x positions.
//   OnShow (every activation): the panel comes in from x 120 to -120 (0.4 s, inType), the buttons from
//     270 to 10 one after another (0.15 s each after 0.05 / 0.1 / 0.15 s, btnType), and child 0's image
//     fades in from alpha 0 to 1 (0.5 s after 0.2 s).
//   OnClose: the panel goes to 400 (0.2 s) and is then switched off; the buttons go to -300 / -200 / -100
//     (0.1 s). Child 0's image is left as it is.
// A new slide cuts the one still running short, so an open during the closing slide keeps the menu on.
// The children are checked when the menu first wakes (each missing one is named once); a slide moves
// the children that are there.
#include <vector>

#include "core/SideMenu.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

class menuAnim : public vx::Component, public SideMenuSlide {
public:
    vx::Curve inType;
    vx::Curve btnType;
    vx::Curve outType;  // authored; no motion uses it
    vx::Curve outAnim;  // authored; no motion uses it
    // Authored, optional: the shade that dims the screen behind the menu. It is shown when the menu
    // slides in and hidden as soon as it starts sliding out, so taps reach the screen again at once.
    vx::GameObject* shade = nullptr;

    void OnShow();
    void OnClose() override;
    void disable();

protected:
    void Awake() override;
    void OnEnable() override;  // runs OnShow

private:
    void StopSlide();
    vx::RectTransform* obj = nullptr;
    vx::Image* image_ = nullptr;  // on child 0
    std::vector<vx::TweenId> slide_;
};
