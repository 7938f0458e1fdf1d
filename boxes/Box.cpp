/*
 * Buys a box, rolls its drops into click_string and hands the box to the opening view. A coin or
 * gem purchase runs BuyBox, RandomGenerator, StartOpening; a VexaBox waits for a rewarded video
 * and enters at VexaBoxGenerator. ReadyOpening guards both the charge and the two full rolls.
 * Those rolls add to the list and counters without clearing them, so they need the previous
 * opening to have closed and emptied them.
 */
#include "boxes/Box.h"

#include "boxes/BoxOpen.h"
#include "boxes/BoxRandom.h"
#include "boxes/BoxRoll.h"
#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropKinds.h"
#include "characters/InventoryManager.h"
#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "economy/AdsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"

namespace {

int Count(const std::vector<int>& list) {
    return static_cast<int>(list.size());
}

// `added` entries of a kind at the end of the list, counted in the kind's group.
void Append(Box& box, BoxRoll::Drop kind, int added) {
    // An unknown kind, or a count of zero or less, leaves the box untouched; cast to size_t, a
    // negative count would turn into a huge one.
    const DropKindRow* row = DropKinds::Find(kind);
    if (!row || added <= 0) return;
    box.click_string.insert(box.click_string.end(), static_cast<size_t>(added), row->name);
    (row->group == DropKindRow::Group::Bonus ? box.bonusCount : box.itemsCount) += added;
}

// One kind's attempts of the paid roll, with the collection's targets as they are now.
void RollKind(Box& box, BoxRoll::Drop kind) {
    const InventoryManager& inv = *InventoryManager::InventoryData;
    const DropKindRow* row = DropKinds::Find(kind);
    if (!row) return;
    Append(box, kind,
           BoxRoll::KindAttempts(*row, *box.scbox, Count(inv.unlockedSkirmerScObj), Count(inv.LockedPrefab),
                                 BoxRandom()));
}

}  // namespace

// `why` ends the log line and tells what the caller gives up, as in "Box: another opening is still
// running; nothing is charged".
BoxOpen* Box::ReadyOpening(const char* why) const {
    GameManager* gm = GameManager::SGameManager;
    BoxOpen* opening = gm && gm->OpenBoxPanel ? gm->OpenBoxPanel->Get<BoxOpen>() : nullptr;
    // A BoxOpen on the panel is not enough: it must also be the one SBoxOpen points at.
    if (!opening || BoxOpen::SBoxOpen != opening) {
        GameLogError(std::string("Box: the box-opening view is not ready; ") + why);
        return nullptr;
    }
    if (opening->boxOpeningBool) {
        GameLogError(std::string("Box: another opening is still running; ") + why);
        return nullptr;
    }
    if (!InventoryManager::InventoryData) {
        GameLogError(std::string("Box: there is no collection; ") + why);
        return nullptr;
    }
    return opening;
}

void Box::BuyBox() {
    if (!scbox) {
        GameLogError("Box.BuyBox: " + gameObject()->name() + " has no definition");
        return;
    }
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) {
        GameLogError("Box.BuyBox: no wallet; " + scbox->name + " is not bought");
        return;
    }
    using Price = BoxScriptableObjects::PriceTypes;
    Player& wallet = *gm->player;
    if (scbox->PriceType == Price::Gem || scbox->PriceType == Price::Coin) {
        const bool gems = scbox->PriceType == Price::Gem;
        // A reference, so the subtraction below lands in the wallet itself. A balance equal to the
        // price is enough: 500 coins buy a box of 500.
        int& balance = gems ? wallet.gems : wallet.coins;
        if (balance < scbox->BoxPrice) {
            if (gm->toast) gm->toast->Pop(gems ? "insufficient_gems" : "insufficient_coins!");
            return;
        }
        // Tested before the charge, because RandomGenerator returns without rolling when the view
        // is not ready, and by then the price would be gone.
        if (!ReadyOpening("nothing is charged")) return;
        balance = SubAmount(balance, scbox->BoxPrice);
        SaveGame::MarkDirty();
        RandomGenerator();
        return;
    }
    // A VexaBox: a rewarded video first; the advert manager rolls the box when it was watched.
    AdsManager* ads = AdsManager::SAdsManager;
    if (ads) {
        ads->GetParametr("VexaBox", 0, this);
        if (ads->StartCoroutine("IEShowRewardedVideoTimer", 0)) return;
    }
    if (vx::Svc().debug) {
        GameLogInfo("Box: --debug stands in for the advert: the video counts as watched");
        VexaBoxGenerator();
        return;
    }
    if (gm->toast) gm->toast->Pop("ads_not_available");
}

void Box::StartOpening(BoxOpen& opening) {
    // Set before OnEnableFake, so the view already points at this box when it starts. The VexaBox
    // path sets it nowhere else.
    opening.box = this;
    opening.OnEnableFake();
    if (vx::Analytics* analytics = vx::Svc().analytics) (void)analytics->CustomEvent(scbox->name);
}

void Box::RandomGenerator() {
    BoxOpen* opening = scbox ? ReadyOpening("the paid roll does not run") : nullptr;
    if (!opening) return;
    opening->box = this;
    InventoryManager& inv = *InventoryManager::InventoryData;
    // Runs before the counts are taken, so the roll sees the collection's lists as this call
    // leaves them.
    inv.GeneratorCanDropPW();
    const BoxRoll::Counts counts =
        BoxRoll::Paid(*scbox, Count(inv.unlockedSkirmerScObj), Count(inv.LockedPrefab), BoxRandom());
    // Entries go in by the order of kRows, so reordering that table reorders the drop list.
    for (const DropKindRow& row : DropKinds::kRows) Append(*this, row.kind, counts.of(row.kind));
    StartOpening(*opening);
}

void Box::VexaBoxGenerator() {
    BoxOpen* opening = scbox ? ReadyOpening("the VexaBox roll does not run") : nullptr;
    if (!opening) return;
    const BoxRoll::Drop pick = BoxRoll::VexaPick(BoxRandom());
    InventoryManager::InventoryData->GeneratorCanDropPW();
    // Chance 100 with one attempt succeeds every time, so the list gains "Box" and then the pick,
    // and itemsCount grows by 2.
    FillingSheetNEW(100, 1, "Box");
    click_string.emplace_back(BoxRoll::DropName(pick));
    itemsCount += 1;
    StartOpening(*opening);
}

// Only adds entries: unlike RandomGenerator it neither asks ReadyOpening nor starts an opening,
// and it needs scbox and InventoryData to be set. The same goes for the three methods below.
void Box::CoinDropGenerated() {
    RollKind(*this, BoxRoll::Drop::Coin);
}

void Box::PowerPointsDropGenerated() {
    RollKind(*this, BoxRoll::Drop::PowerPoints);
}

void Box::NewSkirmerDropGenerated() {
    RollKind(*this, BoxRoll::Drop::NewSkirmer);
}

void Box::GemDropGenerated() {
    RollKind(*this, BoxRoll::Drop::Gem);
}

// The name is stored as given, without a lookup in DropKinds, and the entries count as items
// whatever the name is.
void Box::FillingSheetNEW(int DropChance, int MaxDropCount, const std::string& nameDropped_item) {
    const int added = BoxRoll::Attempts(DropChance, MaxDropCount, BoxRandom());
    click_string.insert(click_string.end(), static_cast<size_t>(added), nameDropped_item);
    itemsCount += added;
}

void Box::FillingSheetBonus(int DropChance, int MaxDropCount, const std::string& nameDropped_item) {
    const int added = BoxRoll::Attempts(DropChance, MaxDropCount, BoxRandom());
    click_string.insert(click_string.end(), static_cast<size_t>(added), nameDropped_item);
    bonusCount += added;
}

void Box::ClearDropList() {
    click_string.clear();
}
