#pragma once
// The currency exchange on the shop panel: trades paid in the other currency, and video offers that pay
// through the advert manager. It also lists the bonus link buttons, whose claimed flags the save record
// keeps in this list's order (the shop itself never reads the list).
//
// Exchanger(item), a trade button: plays ButtonSound; a `coin` offer takes `give` gems and pays `get`
// coins, then plays CoinsSound; a `gem` offer takes `give` coins and pays `get` gems, then plays
// ButtonSound again and GemsSound. Too little of the paying currency ("less than" the price: a balance
// equal to it is enough) pops "insufficient_gems" or "insufficient_coins" and changes nothing. A trade
// whose payment would not fit in the wallet (beyond 2147483647) is refused with "wallet_full", so
// nothing is ever taken without being paid in full. The top bar is redrawn in every case.
//
// Offer(item), a trade offer's tap: asks first through the trade confirmation when one is wired and
// its switch is on (TradeConfirm), else trades at once with Exchanger.
//
// ADSExchanger(item), a video offer: starts a connection check, plays ButtonSound, and when the last
// completed check said the internet works, asks the advert manager for a rewarded video paying `get`
// coins ("CoinADS") or gems ("GemADS"); otherwise pops "internet_not_working". Nothing is charged.
#include <vector>

#include "core/SavedProgress.h"
#include "economy/shopElement_Scriptableobj.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class Player;
class TradeConfirm;

class shop : public vx::Component, public SavedProgress {
public:
    std::vector<vx::GameObject*> btnBonus;  // each carries a btn_bonusShop
    TradeConfirm* confirm = nullptr;        // asks before a trade; none: every trade goes at one tap
    // The save record's btnBonusShop_Data: entry i is the claimed flag of btnBonus[i] (the save controller
    // is wired to this exchange as SaveGame::shop).
    void FromRecord(save& record) override;
    void ToRecord(save& record) const override;

    void Offer(const shopElement_Scriptableobj& item);
    void Exchanger(const shopElement_Scriptableobj& item);
    // True when the wallet holds the price of `item` and its payment fits.
    bool CanTrade(const shopElement_Scriptableobj& item) const;
    void ADSExchanger(const shopElement_Scriptableobj& item);

    // The price and the amount of the offer last tapped.
    int give() const { return Item.give; }
    int get() const { return Item.get; }

protected:
    void Start() override;

private:
    Player* player = nullptr;
    shopElement_Scriptableobj Item;
};
