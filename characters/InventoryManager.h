#pragma once
// The collection: owns the skirmer catalogue (runtime records), builds the unlocked and locked grids on
// its first frame (by rarity, then catalogue order), moves a won skirmer from the locked grid to the end
// of the unlocked one, shows the collection title, and keeps the list of skirmers that may still receive
// power points from the box being opened.
//
// Invariants from the end of the grid building: UnlockedPrefab and LockedPrefab are disjoint and hold
// every catalogue index once; an index is in UnlockedPrefab exactly when its skirmer is Unlocked (the
// debug KnopkaChit excepted); unlockedSkirmerScObj is empty outside a box opening.
//
// The skirmers' progress is the save record's SkirmersList_Data (entry i is catalogue entry i): the
// collection registers with the save controller when it wakes (SaveGame::collection) and takes or gives
// the records' levels, points, needs and owned flags when the controller loads or writes. A first run
// gives every skirmer level 1 needing 20 points and owns the first one (points and the other owned
// flags keep their authored values); a loaded skirmer's need is the price table's row for its level.
#include <vector>

#include "characters/Skirmer.h"
#include "characters/UpgradeCost.h"
#include "core/SavedProgress.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"

class SkirmerSlot;
class TextTranslator;

class InventoryManager : public vx::Component, public SavedProgress {
public:
    // Authored part of the locked section, hidden once none is locked.
    vx::GameObject* full_skirmers = nullptr;
    // The catalogue, in catalogue order. The scene builder sizes it once; tiles and the info panel keep
    // pointers to its records, so it never grows or shrinks while the scene lives.
    std::vector<Skirmer> SkirmersList;
    std::vector<Skirmer> SaveSkirmer;  // a second list of records, empty; nothing reads or writes it
    std::vector<int> UnlockedPrefab;   // catalogue indices with a tile in the unlocked grid, in tile order
    std::vector<int> LockedPrefab;     // the same for the locked grid
    vx::GameObject* panel_unlocked = nullptr;
    vx::GameObject* panel_locked = nullptr;
    vx::GameObject* invenory_panel = nullptr;  // the inventory panel; nothing uses it
    // Tile templates, each carrying a SkirmerSlot and a Button; the unlocked one has at least six
    // children (3: max level, 5: bottom bar).
    vx::Prefab prefab_unlocked;
    vx::Prefab prefab_locked;
    TextTranslator* skirmer_count = nullptr;  // the collection title
    std::vector<int> unlockedSkirmerScObj;    // receivers of power points in the box being opened
    // The level-up price table (row L: what level L needs); without a row for a level a loaded
    // record's need is kept.
    std::vector<UpgradeCost> upgradeCost_List;

    static InventoryManager* InventoryData;

    void GenerationUnlockedSkirmers(vx::GameObject* parent, bool inventory);
    void GenerationLockedSkirmers(vx::GameObject* parent, bool inventory);
    // num: catalogue index of a locked skirmer (anything else is logged and ignored). The skirmer joins
    // the set that the collection marks "new" when it is next opened (UnseenSkirmers).
    void Skirmer_Unlock(int num);
    void ContentPos0(vx::GameObject* content);
    void KnopkaChit();
    void GeneratorCanDropPW();
    // A uniformly chosen receiver among unlockedSkirmerScObj, remembered for deleteInList; null when
    // the list is empty.
    Skirmer* GetRandomUnlockedSkirmer();
    void deleteInList();
    void ClearList();
    void UpdateSkirmerStatisticINinvenory(int num_InSkirmerList);
    // Credits power points to the skirmer at a catalogue index (held at the 32-bit limit), brings its
    // tile and, when it is the skirmer shown, the info panel up to date. The debug panel's gift.
    void GivePowerPoints(int num, int amount);

    // The record at a catalogue index, or null when the index is outside the catalogue.
    Skirmer* At(int index);

    // Whether an owned skirmer's upgrade can be paid now with `coins` (UpgradeRule::Check).
    bool CanLevelUp(const Skirmer& s, int coins) const;
    // How many skirmers can level up now with `coins`.
    int LevelUpReadyCount(int coins) const;
    // How many skirmers are owned.
    int OwnedCount() const;

    // The save record's SkirmersList_Data: entries the record lacks (the catalogue grew) start from
    // their first-run values.
    void FromRecord(save& record) override;
    void ToRecord(save& record) const override;
    void FirstRun() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Generate(vx::GameObject* parent, bool inventory, bool unlocked);
    // A tile of `prefab` under `parent` showing `record` (null, logged, when the template has no slot).
    SkirmerSlot* MakeTile(const vx::Prefab& prefab, vx::GameObject* parent, Skirmer& record, bool inventory);
    void NeedFromPriceTable(Skirmer& s, std::size_t index) const;

    int skirmer_num = -1;
};
