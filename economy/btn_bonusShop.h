#pragma once
// One bonus link button: opens its link, and grants its gems once, after the player comes back to the
// game (the application was paused or resumed). `get` (claimed) is saved with the progress.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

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
};
