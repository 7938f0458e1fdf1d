#pragma once
// One bonus link button: opens its link, and grants its gems once, after the player comes back to the
// game (the application was paused or resumed). `get` (claimed) is saved with the progress.
//
// First frame: a claimed button disables the animator of its first child, hides `ray`, `text_gem`,
// `img_gem` and `text_Free` and shows `getReady`; an unclaimed one hides `getReady`. With `youtube` set,
// the link follows the region the language choice stored under "langReference": "sng" takes `url_rus`,
// "zarubej" takes `url_eng`, anything else keeps `url`. Then the button's click is bound.
//
// A click plays ButtonSound. A claimed button only opens its link. An unclaimed one sends the analytics
// event named after its object, opens its link and waits ("IEgetBonus") until the application has been
// paused or resumed since this button's object exists; then it adds `gem_value` gems, sets the bool
// "play" of its first child's animator (the claim animation), marks itself claimed, redraws the top bar,
// plays GemsSound and marks the progress for saving. A second click while the claim waits opens the
// link again but starts no second claim, so the gems come once. A link that cannot be opened, at once or
// when the system reports it within kLinkWatchSeconds, pops the toast "link_not_opened"; the claim still
// waits as it would.
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vx {
class Button;
}

class btn_bonusShop : public vx::Component {
public:
    bool get = false;  // the bonus has been claimed
    bool youtube = false;
    std::string url;
    int gem_value = 0;
    vx::GameObject* ray = nullptr;
    vx::GameObject* text_gem = nullptr;
    vx::GameObject* text_Free = nullptr;
    vx::GameObject* img_gem = nullptr;
    vx::GameObject* getReady = nullptr;
    std::string url_rus;
    std::string url_eng;

    // Seconds (of real time) after a click during which the system's failure to open the link is
    // still told.
    static constexpr double kLinkWatchSeconds = 5;

    btn_bonusShop();

    // The click action; the parameter is not used.
    void clickBonusBtn(vx::Button* btn);

    // True from a first click until the claim completes (or the button is switched off).
    bool claimPending() const { return claimPending_; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    vx::Routine IEgetBonus();
    vx::Routine IEwatchLink();
    void OpenLink();
    void SayLinkNotOpened();

    bool Pause = false;
    bool claimPending_ = false;
};
