/*
 * Carries out the shop's trades and keeps the claimed state of its bonus buttons in the save
 * record. A tapped offer enters through Offer, goes to TradeConfirm if one has registered, and
 * ends in Exchanger, which checks the wallet and moves the currencies. Video offers take
 * ADSExchanger instead, which leaves the payment to the advert manager. Trades need `player`,
 * which Start takes from the game manager.
 */
#include "economy/shop.h"

#include <limits>

#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "economy/AdsManager.h"
#include "economy/TradeConfirm.h"
#include "economy/btn_bonusShop.h"
#include "shell/SfxManager.h"

namespace {

// `i` must be below btnBonus.size(), as it is not checked here. An empty slot, or an object
// without the component, gives null.
btn_bonusShop* BonusAt(const shop& s, size_t i) {
    vx::GameObject* obj = s.btnBonus[i];
    return obj ? obj->Get<btn_bonusShop>() : nullptr;
}

void Pop(const char* key) {
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->toast) {
        gm->toast->Pop(key);
    } else {
        GameLogError(std::string("shop: no toast to say ") + key);
    }
}

// True when `amount` more still fits in a wallet holding `balance`.
bool Fits(int balance, int amount) {
    // Subtracts from the maximum because balance + amount could itself overflow: for an amount of
    // 100 the highest balance that fits is 2147483547. The first test keeps a negative amount from
    // overflowing the subtraction.
    return amount <= 0 || balance <= std::numeric_limits<int>::max() - amount;
}

}  // namespace

void shop::Start() {
    if (GameManager* gm = GameManager::SGameManager) player = gm->player;
    if (!player) GameLogError("shop: no wallet (the game manager has no player); trades do nothing");
}

void shop::Offer(const shopElement_Scriptableobj& item) {
    if (confirm)
        confirm->Ask(item);
    else
        Exchanger(item);
}

// Must make the same tests as Exchanger, or the window would ask about a trade that is then
// refused.
bool shop::CanTrade(const shopElement_Scriptableobj& item) const {
    if (!player) return false;
    if (item.costType == cost_Type::coin) return player->gems >= item.give && Fits(player->coins, item.get);
    return player->coins >= item.give && Fits(player->gems, item.get);
}

void shop::Exchanger(const shopElement_Scriptableobj& item) {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    Item = item;
    if (!player) {
        GameLogError("shop.Exchanger: no wallet; nothing is traded");
        return;
    }
    // The wallet is tested again here, since it may have changed while the window was open. The
    // price comes first, so a player who lacks gems and also has no room for the coins hears about
    // the gems.
    if (Item.costType == cost_Type::coin) {
        if (player->gems < Item.give) {
            Pop("insufficient_gems");
        } else if (!Fits(player->coins, Item.get)) {
            Pop("wallet_full");
        } else {
            player->gems = SubAmount(player->gems, Item.give);
            player->coins = AddAmount(player->coins, Item.get);
            SfxManager::PlaySlot(&SfxManager::CoinsSound, "CoinsSound");
            SaveGame::MarkDirty();
        }
    } else {
        if (player->coins < Item.give) {
            Pop("insufficient_coins");
        } else if (!Fits(player->gems, Item.get)) {
            Pop("wallet_full");
        } else {
            player->coins = SubAmount(player->coins, Item.give);
            player->gems = AddAmount(player->gems, Item.get);
            SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
            SfxManager::PlaySlot(&SfxManager::GemsSound, "GemsSound");
            SaveGame::MarkDirty();
        }
    }
    if (GameManager* gm = GameManager::SGameManager) gm->RefreshGameValue();
}

void shop::ADSExchanger(const shopElement_Scriptableobj& item) {
    Item = item;
    AdsManager* ads = AdsManager::SAdsManager;
    // Runs before InternetWork is read below; keep that order.
    if (ads) ads->CheckConnection();
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    if (!ads) {
        GameLogError("shop.ADSExchanger: no advert manager; no video is requested");
        Pop("ads_not_available");
        return;
    }
    if (!ads->InternetWork) {
        Pop("internet_not_working");
        return;
    }
    // States the reward before the video routine starts. The last argument is null because no box
    // waits for this video.
    ads->GetParametr(Item.costType == cost_Type::coin ? "CoinADS" : "GemADS", Item.get, nullptr);
    ads->StartCoroutine("IEShowRewardedVideoTimer");
}

// Entries are matched by position, so reordering btnBonus would hand claims to the wrong buttons.
// With 3 stored and 5 buttons, the first 3 are loaded and 2 entries are appended from the buttons'
// present state.
void shop::FromRecord(save& record) {
    std::vector<saveBtn>& stored = record.btnBonusShop_Data;
    for (size_t i = 0; i < btnBonus.size(); ++i) {
        btn_bonusShop* bonus = BonusAt(*this, i);
        if (i < stored.size()) {
            if (bonus) bonus->get = stored[i].on;
        } else {
            stored.push_back({bonus ? bonus->get : false});
        }
    }
}

void shop::ToRecord(save& record) const {
    std::vector<saveBtn>& stored = record.btnBonusShop_Data;
    for (size_t i = 0; i < btnBonus.size(); ++i) {
        btn_bonusShop* bonus = BonusAt(*this, i);
        if (i >= stored.size()) stored.push_back({});
        // A slot without a button keeps its stored value, so its claim is not lost on saving.
        if (bonus) stored[i].on = bonus->get;
    }
}
