/*
 * Slides the side menu in and out by moving the panel and its three buttons along x. OnShow first
 * puts everything at its starting place, while OnClose moves things from wherever they stand. Both
 * cancel the previous slide and record their new tweens in slide_, so the two never compete; a
 * finished close deactivates the panel.
 */
#include "ui/menuAnim.h"

#include "core/GameLog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr float kPanelIn = -120, kPanelStart = 120, kPanelOut = 400;
constexpr float kButtonStart = 270, kButtonIn = 10;
// Indexed by child number minus one: child 1 leaves to -300, child 3 to -100.
constexpr float kButtonsOut[3] = {-300, -200, -100};

}  // namespace

void menuAnim::OnEnable() {
    OnShow();
}

void menuAnim::StopSlide() {
    for (vx::TweenId id : slide_) scene().tweens().Kill(id);
    slide_.clear();
}

void menuAnim::OnShow() {
    // Must come before the positions are reset, or tweens still running would go on moving the
    // panel and buttons.
    StopSlide();
    obj = &rect();
    if (shade) shade->SetActive(true);
    vx::GameObject* self = gameObject();
    vx::TweenManager& tweens = scene().tweens();
    // Too few children is logged but not fatal, since each child is tested for null before use.
    if (self->childCount() < 4)
        GameLogError("menuAnim on " + self->Path() + ": the side menu needs 4 children (it has " +
                     std::to_string(self->childCount()) + "); the missing ones do not move");

    vx::Image* image = self->child(0) ? self->child(0)->Get<vx::Image>() : nullptr;
    if (image)
        image->color = vx::Color::White().WithAlpha(0);
    else if (self->child(0))
        GameLogError("menuAnim on " + self->Path() + ": child 0 has no Image; nothing fades in");
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i)) button->rect().anchoredPosition.x = kButtonStart;
    obj->anchoredPosition.x = kPanelStart;

    slide_.push_back(tweens.MoveX(self, kPanelIn, 0.4f).SetEase(inType).id());
    // The buttons follow one another: delays of 0.05, 0.1 and 0.15 s plus 0.15 s of travel bring
    // the last one in at 0.3 s, before the panel settles at 0.4 s.
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i))
            slide_.push_back(tweens.MoveX(button, kButtonIn, 0.15f)
                                 .SetDelay(0.05f * static_cast<float>(i))
                                 .SetEase(btnType)
                                 .id());
    if (image) slide_.push_back(tweens.Fade(image, 1, 0.5f).SetDelay(0.2f).id());
}

void menuAnim::OnClose() {
    StopSlide();
    obj = &rect();
    if (shade) shade->SetActive(false);
    vx::GameObject* self = gameObject();
    vx::TweenManager& tweens = scene().tweens();
    // The panel's tween carries the switch-off because it is the longest: the buttons are done
    // after 0.1 s, the panel after 0.2 s.
    slide_.push_back(tweens.MoveX(self, kPanelOut, 0.2f).OnComplete([this] { disable(); }).id());
    for (size_t i = 1; i <= 3; ++i)
        if (vx::GameObject* button = self->child(i))
            slide_.push_back(tweens.MoveX(button, kButtonsOut[i - 1], 0.1f).id());
}

void menuAnim::disable() {
    gameObject()->SetActive(false);
}
