/*
 * Copies the player's coin or gem count into the Text whenever the object is enabled. Both flags
 * write the same Text, so with both set the gems, written last, are what remains.
 */
#include "core/refreshResource.h"

#include <string>

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

Player* refreshResource::player() const {
    return GameManager::SGameManager ? GameManager::SGameManager->player : nullptr;
}

void refreshResource::OnEnable() {
    vx::Text* text = gameObject()->Get<vx::Text>();
    Player* wallet = player();
    // With neither flag set no Text or wallet is needed, so their absence is not reported.
    if ((coin || gem) && (!text || !wallet)) {
        GameLogError("refreshResource on " + gameObject()->Path() + ": " +
                     (text ? "no game manager with a player" : "the object has no Text"));
    }
    if (coin) {
        if (text && wallet) text->text = std::to_string(wallet->coins);
    } else {
        GameLogInfo("kek");
    }
    if (gem) {
        if (text && wallet) text->text = std::to_string(wallet->gems);
    } else {
        GameLogInfo("lol");
    }
}
