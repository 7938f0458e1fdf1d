/*
 * Stands between a tap on an offer and the shop's exchange. Awake registers this object as the
 * shop's `confirm`, so that shop::Offer calls Ask, which either trades at once or keeps the offer
 * in `pending_` and opens the window. Confirm takes the offer out and trades it, while Cancel
 * drops it.
 */
#include "economy/TradeConfirm.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/TextTranslator.h"
#include "core/Wiring.h"
#include "economy/shop.h"
#include "platform/services/Services.h"
#include "shell/SfxManager.h"
#include "shell/WindowAnimation.h"

void TradeConfirm::Awake() {
    CheckWiring(*this, "TradeConfirm",
                {{exchange, "exchange (the shop)"},
                 {window, "window"},
                 {frame, "frame (the window's WindowAnimation)"},
                 {giveAmount, "giveAmount"},
                 {giveIcon, "giveIcon"},
                 {getAmount, "getAmount"},
                 {getIcon, "getIcon"},
                 {toggleImage, "toggleImage"},
                 {toggleState, "toggleState"}});
    if (vx::KeyValueStore* store = vx::Svc().store) {
        const int stored = store->GetInt(kKey, 1);
        if (stored != 0 && stored != 1)
            GameLogError("TradeConfirm: the stored switch " + std::string(kKey) + " holds " +
                         std::to_string(stored) + "; trades ask first");
        // Anything but 0 counts as on: a stored 7 is logged and trades still ask.
        on_ = stored != 0;
    }
    if (exchange) exchange->confirm = this;
    ShowSwitch();
}

void TradeConfirm::OnDestroy() {
    // Clears only its own registration, so another TradeConfirm that has registered since keeps
    // its place.
    if (exchange && exchange->confirm == this) exchange->confirm = nullptr;
}

void TradeConfirm::ShowSwitch() {
    if (toggleImage) toggleImage->sprite = on_ ? "btn_on" : "btn_off";
    if (toggleState) {
        toggleState->key = on_ ? "on" : "off";
        toggleState->Translate(toggleState->key);
    }
}

void TradeConfirm::Ask(const shopElement_Scriptableobj& offer) {
    if (!exchange) return;  // named when this woke
    if (!on_ || !window || !exchange->CanTrade(offer)) {
        exchange->Exchanger(offer);
        return;
    }
    // Exchanger plays this sound itself, so the direct path above does not.
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    pending_ = offer;
    // costType names the currency received, so an offer that pays coins takes gems.
    const bool coins = offer.costType == cost_Type::coin;
    if (giveAmount) giveAmount->text = GameManager::FormatNumber(offer.give);
    if (giveIcon) giveIcon->sprite = coins ? "icon_gem" : "icon_coin";
    if (getAmount) getAmount->text = "+" + GameManager::FormatNumber(offer.get);
    if (getIcon) getIcon->sprite = coins ? "icon_coin" : "icon_gem";
    window->SetActive(true);
}

bool TradeConfirm::asking() const {
    // `pending_` alone is not enough: a window closed by other means than Confirm or Cancel leaves
    // it set.
    return pending_ && window && window->activeInHierarchy() && !(frame && frame->closing());
}

void TradeConfirm::Confirm() {
    // A closing window (a second tap, the back key) takes no Confirm: the offer goes at most once.
    if (!asking()) return;
    // Copied out before the reset, which destroys the stored offer. With `pending_` empty, a
    // second Confirm stops at the test above.
    const shopElement_Scriptableobj offer = *pending_;
    pending_.reset();
    if (frame)
        frame->Exit();
    else if (window)
        window->SetActive(false);
    if (exchange) exchange->Exchanger(offer);
}

void TradeConfirm::Cancel() {
    pending_.reset();
    if (frame)
        frame->Exit();
    else if (window)
        window->SetActive(false);
}

void TradeConfirm::Toggle() {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    on_ = !on_;
    ShowSwitch();
    if (vx::KeyValueStore* store = vx::Svc().store)
        store->SetMany({{kKey, on_ ? 1 : 0}});
    else
        GameLogError("TradeConfirm: no store; the switch holds only until the game ends");
}
