#pragma once
// The component on one box button: buying the box and rolling its drop list.
//
// BuyBox (the button's click) tests the wallet against the price and charges it in the box's currency,
// or pops "insufficient_coins!" / "insufficient_gems"; a VexaBox instead asks the advert manager for a
// rewarded video, and the manager calls VexaBoxGenerator when the video was watched to the end. Either
// roll fills click_string and the two counters (see BoxRoll.h for the list's order) and hands the box to
// the opening (BoxOpen), which reveals the list one entry at a time and empties it at its close.
//
// A box is never charged when it cannot open: without the opening view, or while another opening runs,
// BuyBox logs why and changes nothing.
#include <string>
#include <vector>

#include "economy/OpeningRewards.h"
#include "platform/scene/Component.h"

class BoxScriptableObjects;
class BoxOpen;

class Box : public vx::Component, public RewardedBox {
public:
    const BoxScriptableObjects* scbox = nullptr;  // the definition; authored, shared, read-only
    std::vector<std::string> click_string;        // the drop list of the current opening
    int itemsCount = 0;                           // entries that count as items, the "Box" included
    int bonusCount = 0;                           // entries that count as bonus items ("Gem")

    void BuyBox();
    // The paid roll: fills the list, starts the opening, reports the analytics event.
    void RandomGenerator();
    // The VexaBox roll ("Box" and one picked kind); the advert manager calls it after a finished video.
    void VexaBoxGenerator() override;
    void CoinDropGenerated();
    void PowerPointsDropGenerated();
    void NewSkirmerDropGenerated();
    void GemDropGenerated();
    // `MaxDropCount` attempts of `DropChance`; each success appends the name and counts an item ...
    void FillingSheetNEW(int DropChance, int MaxDropCount, const std::string& nameDropped_item);
    // ... or a bonus item.
    void FillingSheetBonus(int DropChance, int MaxDropCount, const std::string& nameDropped_item);
    // Empties the list; the counters stay (the close of the opening zeroes them).
    void ClearDropList();

private:
    // The opening view that will reveal this box, or null (logged) when there is none or it is busy.
    BoxOpen* ReadyOpening(const char* why) const;
    void StartOpening(BoxOpen& opening);
};
