/*
 * Holds the collection and keeps its records, index lists and tiles in step. The catalogue index
 * is the common key: it pairs a record with its saved entry and stands for it in UnlockedPrefab
 * and LockedPrefab. Start builds both grids from the owned flags as they are at that moment; later
 * Skirmer_Unlock moves one index across and replaces its tile. Receivers of power points are drawn
 * from a separate pool, used in the order GeneratorCanDropPW, GetRandomUnlockedSkirmer,
 * deleteInList, ClearList. Changes made during play mark the save as dirty, and ToRecord copies
 * the records out.
 */
#include "characters/InventoryManager.h"

#include <algorithm>

#include "characters/SkirmPanelManager.h"
#include "characters/SkirmerSlot.h"
#include "characters/SkirmersScriptableObjects.h"
#include "characters/UnseenSkirmers.h"
#include "characters/UpgradeRule.h"
#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroups.h"

InventoryManager* InventoryManager::InventoryData = nullptr;

namespace {

// The values are matched to the fields of saveSkirmer by position, so their order here must follow
// that struct.
saveSkirmer Mirror(const Skirmer& s) {
    return {s.Power_lvl, s.Points, s.Need_points, s.Unlocked};
}

// Copies the four saved values only; the definition and the tile links of the live record stay as
// they are.
void Apply(const saveSkirmer& from, Skirmer& to) {
    to.Power_lvl = from.Power_lvl;
    to.Points = from.Points;
    to.Need_points = from.Need_points;
    to.Unlocked = from.Unlocked;
}

// A skirmer's first-run values: level 1, 20 points needed, the first catalogue entry owned; the
// points and the other entries' owned flags keep their authored values.
void FirstRunOf(Skirmer& s, size_t index) {
    s.Power_lvl = 1;
    s.Need_points = 20;
    if (index == 0) s.Unlocked = true;
}

// The slot's info panel opens from the tile's button; the listener goes with the tile.
void AddPanelClick(vx::GameObject* tile, SkirmerSlot* slot) {
    vx::Button* button = tile->Get<vx::Button>();
    if (!button) {
        GameLogError("InventoryManager: the tile " + tile->Path() +
                     " has no Button; it cannot open the info panel");
        return;
    }
    // The tile is passed as the listener's owner because the lambda holds a plain pointer to a
    // slot on that tile.
    button->onClick.AddListener([slot] { slot->openSkirmerPanelWithInformation(); }, tile);
}

}  // namespace

void InventoryManager::Awake() {
    InventoryData = this;
    SaveGame::collection = this;
}

void InventoryManager::Start() {
    // The grids read the owned flags now; a flag changed later moves no tile by itself, which is
    // why unlocking goes through Skirmer_Unlock.
    GenerationUnlockedSkirmers(panel_unlocked, true);
    GenerationLockedSkirmers(panel_locked, true);
}

void InventoryManager::OnDestroy() {
    // Each pointer is cleared only if it still names this object, so a manager that has since
    // taken over is not unhooked.
    if (InventoryData == this) InventoryData = nullptr;
    if (SaveGame::collection == this) SaveGame::collection = nullptr;
}

// Pairs saved entries with the catalogue by position, so the catalogue may grow at its end but not
// be reordered. With 8 stored entries and 10 skirmers, 0 to 7 are read, and 8 and 9 get first-run
// values and are appended.
void InventoryManager::FromRecord(save& record) {
    std::vector<saveSkirmer>& stored = record.SkirmersList_Data;
    for (size_t i = 0; i < SkirmersList.size(); ++i) {
        if (i < stored.size()) {
            Apply(stored[i], SkirmersList[i]);
            // Comes after Apply, as it looks up the need by the level just read.
            NeedFromPriceTable(SkirmersList[i], i);
        } else {
            // Added to the catalogue since this record was written.
            FirstRunOf(SkirmersList[i], i);
            stored.push_back(Mirror(SkirmersList[i]));
        }
    }
}

// Overwrites or appends by position and does not shrink the list, so stored entries beyond the end
// of the catalogue survive a save.
void InventoryManager::ToRecord(save& record) const {
    std::vector<saveSkirmer>& stored = record.SkirmersList_Data;
    for (size_t i = 0; i < SkirmersList.size(); ++i) {
        if (i < stored.size())
            stored[i] = Mirror(SkirmersList[i]);
        else
            stored.push_back(Mirror(SkirmersList[i]));
    }
}

void InventoryManager::FirstRun() {
    for (size_t i = 0; i < SkirmersList.size(); ++i) FirstRunOf(SkirmersList[i], i);
}

// The need of a skirmer's level is the price table's, whatever an older table or a hand put there.
void InventoryManager::NeedFromPriceTable(Skirmer& s, std::size_t index) const {
    const int level = s.Power_lvl;
    // A level outside the table has no price row, so the stored need is kept as it is.
    if (level < 0 || static_cast<std::size_t>(level) >= upgradeCost_List.size()) return;
    const int need = upgradeCost_List[static_cast<std::size_t>(level)].needPoints;
    if (s.Need_points == need) return;
    GameLogInfo("SaveGame: stored record: SkirmersList_Data[" + std::to_string(index) + "].Need_points " +
                std::to_string(s.Need_points) + " is not what level " + std::to_string(level) +
                " needs; reading " + std::to_string(need) + " from the price table");
    s.Need_points = need;
}

// Returns null for an index outside the catalogue, which callers use as their range check. The
// pointer leads into SkirmersList itself, so it holds only while that vector is not resized.
Skirmer* InventoryManager::At(int index) {
    if (index < 0 || static_cast<size_t>(index) >= SkirmersList.size()) return nullptr;
    return &SkirmersList[static_cast<size_t>(index)];
}

// Asks the upgrade rule for its verdict and changes nothing; a locked skirmer is refused before
// the rule is asked.
bool InventoryManager::CanLevelUp(const Skirmer& s, int coins) const {
    return s.Unlocked && UpgradeRule::Check(s.Power_lvl, s.Points, coins, upgradeCost_List) ==
                             UpgradeRule::Verdict::Upgraded;
}

// Each skirmer is checked against the full sum, with nothing deducted in between: two skirmers
// that each cost 80 both count at 100 coins, though only one could be paid for.
int InventoryManager::LevelUpReadyCount(int coins) const {
    int count = 0;
    for (const Skirmer& s : SkirmersList)
        if (CanLevelUp(s, coins)) ++count;
    return count;
}

int InventoryManager::OwnedCount() const {
    int count = 0;
    for (const Skirmer& s : SkirmersList)
        if (s.Unlocked) ++count;
    return count;
}

void InventoryManager::GenerationUnlockedSkirmers(vx::GameObject* parent, bool inventory) {
    Generate(parent, inventory, true);
}

void InventoryManager::GenerationLockedSkirmers(vx::GameObject* parent, bool inventory) {
    Generate(parent, inventory, false);
}

// Builds one grid in order of rarity, and by catalogue index within a rarity, by going through the
// catalogue once per rarity. It appends to the index list without clearing it, so building the
// same grid twice would list its skirmers twice.
void InventoryManager::Generate(vx::GameObject* parent, bool inventory, bool unlocked) {
    const vx::Prefab& prefab = unlocked ? prefab_unlocked : prefab_locked;
    const char* which = unlocked ? "unlocked" : "locked";
    if (!parent || !prefab) {
        GameLogError(std::string("InventoryManager: the ") + which +
                     " grid has no parent or no tile template; no tile is built");
        return;
    }
    std::vector<int>& tiles = unlocked ? UnlockedPrefab : LockedPrefab;
    for (int r = 0; r < SkirmersScriptableObjects::kRarityCount; ++r) {
        for (size_t i = 0; i < SkirmersList.size(); ++i) {
            Skirmer& record = SkirmersList[i];
            if (!record.skirmer) {
                // The entry is met again in each rarity pass; logging in the first alone reports
                // it once.
                if (r == 0)
                    GameLogError("InventoryManager: catalogue entry " + std::to_string(i) +
                                 " has no definition");
                continue;
            }
            if (static_cast<int>(record.skirmer->Rarity) != r || record.Unlocked != unlocked) continue;
            SkirmerSlot* slot = MakeTile(prefab, parent, record, inventory);
            // An index is listed only when its tile was made. A locked skirmer left out here is
            // later refused by Skirmer_Unlock, which searches that list.
            if (!slot) continue;
            tiles.push_back(static_cast<int>(i));
        }
    }
}

SkirmerSlot* InventoryManager::MakeTile(const vx::Prefab& prefab, vx::GameObject* parent, Skirmer& record,
                                        bool inventory) {
    vx::GameObject* tile = scene().Instantiate(prefab, parent);
    SkirmerSlot* slot = tile ? tile->Get<SkirmerSlot>() : nullptr;
    if (!slot) {
        GameLogError("InventoryManager: the tile template " + vx::QuoteForLog(prefab.name) +
                     " has no SkirmerSlot");
        // Without a slot the tile could show no record, so it is removed instead of being left in
        // the grid.
        if (tile) scene().Destroy(tile);
        return nullptr;
    }
    // Record and slot are linked both ways: the record finds its tile for refreshing or replacing,
    // and the slot finds the data it shows. The slot's side must be set before StartSlot.
    record.prefab_inInventory = tile;
    record.skirmerSlot = slot;
    slot->skirmer = &record;
    slot->StartSlot();
    // Tiles built with inventory false get no click to the info panel.
    if (inventory) AddPanelClick(tile, slot);
    return slot;
}

// Moves a skirmer from the locked to the unlocked side: list entry, flag, tile and unseen mark.
// Everything is checked first, so a refused index changes nothing, and a second call for the same
// skirmer is refused because its index has left the locked list.
void InventoryManager::Skirmer_Unlock(int num) {
    Skirmer* record = At(num);
    auto locked = std::find(LockedPrefab.begin(), LockedPrefab.end(), num);
    if (!record || locked == LockedPrefab.end()) {
        GameLogError("InventoryManager.Skirmer_Unlock: " + std::to_string(num) +
                     " is not the catalogue index of a locked skirmer; nothing changes");
        return;
    }
    // The locked tile goes before the record is pointed at the new one, as the record is the link
    // by which it is found.
    if (vx::GameObject* old = record->prefab_inInventory.get()) scene().Destroy(old);
    UnlockedPrefab.push_back(num);
    // The iterator found above is still valid, because only the other vector has grown since.
    LockedPrefab.erase(locked);
    record->Unlocked = true;
    if (!panel_unlocked || !prefab_unlocked) {
        // The unlock itself stands even without a tile; index, flag and save mark do not depend on
        // it.
        GameLogError(
            "InventoryManager.Skirmer_Unlock: no unlocked grid or template; the skirmer has no tile");
    } else {
        vx::GameObject* tile = scene().Instantiate(prefab_unlocked, panel_unlocked);
        SkirmerSlot* slot = tile ? tile->Get<SkirmerSlot>() : nullptr;
        record->prefab_inInventory = tile;
        record->skirmerSlot = slot;
        if (slot) {
            slot->skirmer = record;
            AddPanelClick(tile, slot);
            slot->StartSlot();
        } else {
            GameLogError("InventoryManager.Skirmer_Unlock: the unlocked template has no SkirmerSlot");
        }
    }
    // The catalogue size is capped before the cast, so it cannot overflow an int.
    UnseenSkirmers::Add(num, static_cast<int>(std::min<size_t>(SkirmersList.size(), INT32_MAX)));
    SaveGame::MarkDirty();
}

void InventoryManager::ContentPos0(vx::GameObject* content) {
    if (!content) {
        GameLogError("InventoryManager.ContentPos0: no content object given");
    } else {
        content->rect().SetLocalPosition({0, 0, 0});
        vx::LayoutTree(*scene().root());
        if (auto* fitter = content->Get<vx::ContentSizeFitter>()) {
            fitter->SetEnabled(false);
            fitter->SetEnabled(true);
        }
    }
    // Owned skirmers are counted by the unlocked list and the total by the whole catalogue, so 12
    // listed out of 40 reads "12/40".
    if (skirmer_count)
        skirmer_count->Translate(
            40, "white", "skirmersTitle", 40, "#55CAFC",
            std::to_string(UnlockedPrefab.size()) + "/" + std::to_string(SkirmersList.size()));
    // With nothing left to unlock the locked section is hidden; this method does not switch it on
    // again.
    if (LockedPrefab.empty()) {
        if (full_skirmers) full_skirmers->SetActive(false);
        if (panel_locked) panel_locked->SetActive(false);
    }
}

void InventoryManager::KnopkaChit() {
    for (Skirmer& s : SkirmersList) {
        s.Unlocked = true;
        s.Points = 9999999;
        // Level 9 is above the limit of 8 in GeneratorCanDropPW, so after this call that method
        // finds no receiver.
        s.Power_lvl = 9;
    }
    SaveGame::MarkDirty();
}

// Adds the owned skirmers of level 8 or lower to the pool as catalogue indices. It appends, so the
// pool has to be emptied with ClearList first, or a skirmer would be in it twice and be drawn more
// often.
void InventoryManager::GeneratorCanDropPW() {
    for (int k : UnlockedPrefab) {
        const Skirmer* s = At(k);
        if (s && s->Power_lvl <= 8) unlockedSkirmerScObj.push_back(k);
    }
}

Skirmer* InventoryManager::GetRandomUnlockedSkirmer() {
    // Reset first, so that after a failed draw deleteInList has nothing to remove.
    skirmer_num = -1;
    if (unlockedSkirmerScObj.empty()) {
        GameLogError("InventoryManager.GetRandomUnlockedSkirmer: no skirmer may receive power points");
        return nullptr;
    }
    const int count = static_cast<int>(std::min<size_t>(unlockedSkirmerScObj.size(), INT32_MAX));
    vx::Random* random = vx::Svc().random;
    int p = random ? random->Range(0, count) : 0;
    // A draw outside the pool falls back to its first entry, as does a missing random service.
    if (p < 0 || p >= count) p = 0;
    // Remembers the position in the pool, not the catalogue index: with a pool of 4, 7, 9 and a
    // draw of 1, this is 1 while skirmer 7 is returned.
    skirmer_num = p;
    return At(unlockedSkirmerScObj[static_cast<size_t>(p)]);
}

// Takes the skirmer drawn last out of the pool, so it cannot be drawn again. The pool must not
// change between the draw and this call, as the remembered position would then mean another entry.
void InventoryManager::deleteInList() {
    if (skirmer_num < 0 || static_cast<size_t>(skirmer_num) >= unlockedSkirmerScObj.size()) {
        GameLogError("InventoryManager.deleteInList: no receiver was picked; nothing is removed");
        return;
    }
    unlockedSkirmerScObj.erase(unlockedSkirmerScObj.begin() + skirmer_num);
    skirmer_num = -1;  // removed once: a second call must not take another entry
}

void InventoryManager::ClearList() {
    unlockedSkirmerScObj.clear();
    // The remembered position means nothing once the pool is empty.
    skirmer_num = -1;
}

void InventoryManager::UpdateSkirmerStatisticINinvenory(int num_InSkirmerList) {
    Skirmer* record = At(num_InSkirmerList);
    SkirmerSlot* slot = record ? record->skirmerSlot.get() : nullptr;
    if (!slot) {
        GameLogError("InventoryManager.UpdateSkirmerStatisticINinvenory: no tile shows skirmer " +
                     std::to_string(num_InSkirmerList));
        return;
    }
    // The slot is pointed at its record again before it redraws from it.
    slot->skirmer = record;
    slot->Initialize();
}

// Credits by catalogue index and refreshes what shows the skirmer, without sound or view. The
// credit stands even when the skirmer has no tile.
void InventoryManager::GivePowerPoints(int num, int amount) {
    Skirmer* record = At(num);
    if (!record) {
        GameLogError("InventoryManager.GivePowerPoints: no skirmer " + std::to_string(num));
        return;
    }
    record->Points = AddAmount(record->Points, amount);
    if (SkirmerSlot* slot = record->skirmerSlot.get()) slot->Initialize();
    SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager;
    // The info panel shows one skirmer at a time, so its bar is refreshed only when that is the
    // one credited.
    if (panel && panel->get_Skirmer == record) panel->refresh_ProgressBar();
    SaveGame::MarkDirty();
}
