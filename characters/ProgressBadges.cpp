/*
 * Polls the wallet and the collection and passes the results to the badges, counts and tiles.
 * Refresh remembers the last counts it handled, so the menu's texts are rewritten only when a
 * number changes. The tiles and the info panel are told on every refresh, because their look
 * depends on each skirmer and not on the totals.
 */
#include "characters/ProgressBadges.h"

#include "characters/InventoryManager.h"
#include "characters/SkirmPanelManager.h"
#include "characters/SkirmerSlot.h"
#include "core/Player.h"
#include "core/Wiring.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kPopSeconds = 0.25f;
constexpr float kPopFrom = 0.4f;

}  // namespace

void ProgressBadges::Show(vx::GameObject* badge, bool on) {
    // A count going from 2 to 3 asks for a badge that is already on; returning here keeps it from
    // popping again.
    if (!badge || badge->activeSelf() == on) return;
    badge->SetActive(on);
    if (!on) return;
    badge->rect().localScale = {kPopFrom, kPopFrom, 1};
    vx::Tweens(badge->scene()).Scale(badge, {1, 1, 1}, kPopSeconds).SetEase(vx::Ease::OutBack);
}

void ProgressBadges::Awake() {
    CheckWiring(*this, "ProgressBadges", {{inventory, "inventory (the collection)"}, {wallet, "wallet"}});
}

void ProgressBadges::Refresh() {
    if (!inventory || !wallet) return;  // named when it woke
    const int coins = wallet->coins;
    const int ready = inventory->LevelUpReadyCount(coins);
    // shown_ starts at -1, so the first refresh gets in here even with none ready, and hides the
    // badge.
    if (ready != shown_) {
        shown_ = ready;
        if (upgradeCount) upgradeCount->text = std::to_string(ready);
        Show(upgrade_badge, ready > 0);
    }
    for (Skirmer& s : inventory->SkirmersList)
        if (SkirmerSlot* slot = s.skirmerSlot.get()) slot->ShowUpgradeBadge(inventory->CanLevelUp(s, coins));
    const int owned = inventory->OwnedCount();
    const int total = static_cast<int>(std::min<size_t>(inventory->SkirmersList.size(), INT32_MAX));
    if (collection_count && (owned != owned_ || total != total_)) {
        owned_ = owned;
        total_ = total;
        collection_count->text = std::to_string(owned) + "/" + std::to_string(total);
    }
    if (SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager) panel->RefreshUpgradeLook();
}
