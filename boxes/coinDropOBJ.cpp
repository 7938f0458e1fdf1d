/*
 * Credits coins to the wallet and shows the gain in one call; if the view, the text or the wallet
 * is missing, the gain is refused as a whole, so the checks come before the first change.
 */
#include "boxes/coinDropOBJ.h"

#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/Wiring.h"
#include "shell/SfxManager.h"

void coinDropOBJ::Awake() {
    CheckWiring(*this, "coinDropOBJ", {{coin_value_text, "coin_value_text"}});
}

void coinDropOBJ::coinDropGenerator(int value) {
    GameManager* gm = GameManager::SGameManager;
    if (!coin_obj || !coin_value_text || !gm || !gm->player) {
        GameLogError("coinDropOBJ: not wired or no wallet; " + std::to_string(value) +
                     " coins are not given");
        return;
    }
    SfxManager::PlaySlot(&SfxManager::CoinsSound, "CoinsSound");
    coin_obj->SetActive(true);
    gm->player->coins = AddAmount(gm->player->coins, value);
    coin_value_text->text = "X " + std::to_string(value);
    // Comes after the credit, so the top bar is refreshed from the new total.
    gm->RefreshGameValue();
    SaveGame::MarkDirty();
}
