/*
 * Credits gems to the wallet and shows the gain in one call; if the view, the text or the wallet
 * is missing, the gain is refused as a whole, so the checks come before the first change.
 */
#include "boxes/gemDropObj.h"

#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/Wiring.h"
#include "shell/SfxManager.h"

void gemDropObj::Awake() {
    CheckWiring(*this, "gemDropObj", {{gem_value_text, "gem_value_text"}});
}

void gemDropObj::gemDropGenerator(int value) {
    GameManager* gm = GameManager::SGameManager;
    if (!gem_obj || !gem_value_text || !gm || !gm->player) {
        GameLogError("gemDropObj: not wired or no wallet; " + std::to_string(value) + " gems are not given");
        return;
    }
    SfxManager::PlaySlot(&SfxManager::GemsSound, "GemsSound");
    gem_obj->SetActive(true);
    gm->player->gems = AddAmount(gm->player->gems, value);
    gem_value_text->text = "X " + std::to_string(value);
    // Comes after the credit, so the top bar is refreshed from the new total.
    gm->RefreshGameValue();
    SaveGame::MarkDirty();
}
