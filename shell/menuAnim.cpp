/*
 * Slides the side menu in and out with tweens whose ids are collected in slide_. OnShow and
 * OnClose both begin by killing what slide_ holds, so two slides never pull at the same positions.
 * The closing slide ends in disable(), which switches the object off; its next activation runs
 * OnShow again through OnEnable.
 */
#include "shell/menuAnim.h"

#include "core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr float kPanelIn = -120, kPanelStart = 120, kPanelOut = 400;
constexpr float kButtonStart = 270, kButtonIn = 10;
constexpr float kButtonsOut[3] = {-300, -200, -100};

}  // namespace

void menuAnim::Awake() {
    vx::GameObject* self = gameObject();
    image_ = self->child(0) ? self->child(0)->Get<vx::Image>() : nullptr;
    const std::string buttons =
        "menu button in child 3 (the side menu has " + std::to_string(self->childCount()) + " children)";
    CheckWiring(*this, "menuAnim", {{image_, "Image on child 0"}, {self->child(3), buttons}});
}

void menuAnim::OnEnable() {
    OnShow();
}

void menuAnim::StopSlide() {
    for (vx::TweenId id : slide_) vx::Tweens(scene()).Kill(id);
    slide_.clear();
}

void menuAnim::OnShow() {
    StopSlide();
    obj = &rect();
    if (shade) shade->SetActive(true);
    vx::GameObject* self = gameObject();
    vx::TweenManager& tweens = vx::Tweens(scene());
    // Missing children were named when the menu woke; what is there still moves.
    if (image_) image_->color = vx::Color::White().WithAlpha(0);
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i)) button->rect().anchoredPosition.x = kButtonStart;
    // Panel and buttons are put at their start positions before the tweens are made, so reopening
    // during a close jumps there first.
    obj->anchoredPosition.x = kPanelStart;

    slide_.push_back(tweens.MoveX(self, kPanelIn, 0.4f).SetEase(inType).id());
    // The delay grows with the child index: child 3 waits 0.15 s and arrives at 0.3 s, before the
    // panel's 0.4 s are over.
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i))
            slide_.push_back(tweens.MoveX(button, kButtonIn, 0.15f)
                                 .SetDelay(0.05f * static_cast<float>(i))
                                 .SetEase(btnType)
                                 .id());
    if (image_) slide_.push_back(tweens.Fade(image_, 1, 0.5f).SetDelay(0.2f).id());
}

void menuAnim::OnClose() {
    StopSlide();
    obj = &rect();
    if (shade) shade->SetActive(false);
    vx::GameObject* self = gameObject();
    vx::TweenManager& tweens = vx::Tweens(scene());
    // The switch-off hangs on this tween, so killing it in StopSlide also cancels the switch-off.
    // It outlasts the 0.1 s button moves, which therefore finish while the menu is still on.
    slide_.push_back(tweens.MoveX(self, kPanelOut, 0.2f).OnComplete([this] { disable(); }).id());
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i))
            slide_.push_back(tweens.MoveX(button, kButtonsOut[i - 1], 0.1f).id());
}

void menuAnim::disable() {
    gameObject()->SetActive(false);
}
