#pragma once
// The window that asks before a shop trade: what the trade takes and what it pays, with Confirm and
// Cancel. Confirm trades once (shop::Exchanger); Cancel, the back key (which closes the topmost window)
// or a second look at the window trade nothing. A trade the wallet cannot make (too little of the
// paying currency, or a payment that would not fit) asks nothing: it goes straight to the exchange,
// whose toast says why. Video offers and boxes never ask.
//
// Whether the shop asks is the player's choice, a switch of its own in the store under kKey (1 asks,
// the default; 0 trades at one tap), read when this wakes and written when the settings toggle flips
// it. It is not part of the save record.
#include <optional>
#include <string>

#include "core/StoreKeys.h"
#include "economy/shopElement_Scriptableobj.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class shop;
class TextTranslator;
class WindowAnimation;

class TradeConfirm : public vx::Component {
public:
    static constexpr const char* kKey = storekeys::kConfirmTrades;

    ::shop* exchange = nullptr;
    vx::GameObject* window = nullptr;  // the dimmed holder, switched on to ask
    WindowAnimation* frame = nullptr;  // its zooming frame; Exit() closes it
    vx::Text* giveAmount = nullptr;    // what the trade takes
    vx::Image* giveIcon = nullptr;
    vx::Text* getAmount = nullptr;  // what it pays
    vx::Image* getIcon = nullptr;
    // The settings toggle: its picture (btn_on / btn_off) and its state caption ("on" / "off").
    vx::Image* toggleImage = nullptr;
    TextTranslator* toggleState = nullptr;

    // True while trades ask first.
    bool on() const { return on_; }
    // A tap on a trade offer: asks when the switch is on and the wallet can make the trade, else trades.
    void Ask(const shopElement_Scriptableobj& offer);
    // The window's Confirm: trades the offer asked about, once, and closes the window.
    void Confirm();
    // The window's Cancel: closes it; nothing is traded.
    void Cancel();
    // The settings toggle: flips the switch and stores it.
    void Toggle();
    // True while the window shows an offer waiting for Confirm (not once it closes, whatever closed it).
    bool asking() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowSwitch();
    bool on_ = true;
    std::optional<shopElement_Scriptableobj> pending_;
};
