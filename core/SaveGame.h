#pragma once
// The save controller: all progress is one record (core/save.h) kept under the store key "Save".
//
// When created it loads the record into the live objects that own the values (the wallet, the skirmer
// catalogue, the settings toggles, the bonus buttons), or, with no record, gives the catalogue its
// first-run values (every skirmer at level 1 needing 20 points, the first one owned), and shows the
// name screen ("Login", no name yet) or the main menu with the top bar (panel entry 9): shown while
// the scene is created, their texts are filled in by the first frame, so the first picture drawn never
// shows a caption's key. On its first frame it hands the stored sound switches to the sound manager.
//
// The record is written whole, one store transaction a write: when the application is paused, when it
// is resumed, when it quits, when the language selector applies a language (with the language in the
// same transaction), and at the end of every frame in which progress changed. Everything that changes
// progress (wallet, a skirmer, the name, a switch, a claim) calls SaveGame::MarkDirty(); the controller
// ticks once a frame and writes when the record it would write differs from the last one written.
//
// Kept safe against records from other versions of the game:
//   - a stored list shorter than what it mirrors (the catalogue grew) keeps its entries; the missing
//     ones start from their first-run values and the next write stores the full length; stored entries
//     beyond today's catalogue, toggles or bonus buttons are written back unchanged;
//   - toggles and bonus buttons are restored and saved over their own lengths, the sound switches always;
//   - a stored value that is not a record (a damaged text, or an integer or a blob another program
//     put there) is logged, kept with its bytes under "Save.unreadable" (or a numbered key after it
//     when that one is taken), and the game starts as on a first run;
//   - a record read with repairs (a missing or mistyped field takes its first-run value: the wallet's
//     and the name's as the scene authored them, the others the authored record's; a number out of
//     range is held to it: amounts and points 0 to 2,147,483,647, levels 1 to 9) is
//     logged and its stored text kept under "Save.original" (numbered likewise) before anything can
//     write over it, so no amount the player had is ever lost to a repair;
//   - either way the player is told once, by the toast on the first frame, where it was kept;
//   - a skirmer's needed points come from the price table's row for its level (logged when the stored
//     need differs), so a record never asks for more or fewer points than the table (the collection
//     applies it as it takes its records: InventoryManager::upgradeCost_List).
//   - a store that cannot be read right now (another program holds its file) may hold progress: the
//     controller then neither loads nor starts a first run, shows the notice that says so instead of
//     any panel, and leaves the live values as authored (what is written meanwhile never reaches the
//     file; the scene is built again once it can be read).
//
// The subsystems that hold the live values sit above core, and the controller knows them only as
// SavedProgress (core/SavedProgress.h) and PanelNavigator (core/PanelNavigator.h): the settings panel and the
// exchange are wired as `settings` and `shop`; the collection (InventoryManager::InventoryData), the
// sound manager and the panel navigator register themselves in the slots below when they wake.
//
// Start-up order: the inventory manager, the game manager and the panel navigator are created before
// this controller (the load fills the collection's records and shows a panel), and this controller's
// first frame comes before the sound manager's.
#include <string>
#include <vector>

#include "core/PanelNavigator.h"
#include "core/SavedProgress.h"
#include "core/StoreKeys.h"
#include "core/save.h"
#include "platform/scene/Component.h"
#include "platform/services/KeyValueStore.h"

class Player;

class SaveGame : public vx::Component {
public:
    static constexpr const char* kKey = storekeys::kSave;
    static constexpr const char* kUnreadableKey = "Save.unreadable";
    static constexpr const char* kOriginalKey = "Save.original";

    SaveGame() { wantsFrameUpdate_ = true; }

    ::Player* Player = nullptr;         // the wallet (GameManager::player)
    SavedProgress* settings = nullptr;  // the settings panel: its settingsBtn toggles, then updateBtn()
    SavedProgress* shop = nullptr;      // the exchange: its btnBonus buttons
    save sv;                            // the record in memory: authored, then replaced by the stored one

    // Registered by their owners while they live: the collection's skirmers, the sound manager's two
    // switches, and the panel navigator.
    static SavedProgress* collection;
    static SavedProgress* soundSwitches;
    static PanelNavigator* navigator;

    // The notice shown, instead of any panel, when the store cannot be read.
    vx::GameObject* unreadableWindow = nullptr;

    // How long a pause waits for the store to bring the progress to the disk.
    static constexpr int kPauseWaitMs = 2000;

    // The one save controller: set when it is created, cleared when it goes.
    static SaveGame* SSaveGame;

    // Copies the live values into sv and writes it under "Save".
    void SaveGameData();
    // Marks the first login in the record (written with the next save).
    void loginSaveMetod();
    // Copies the live values into sv and returns the text SaveGameData would write (for callers that
    // write it together with other keys).
    std::string RecordText();
    // Progress changed: the record is written at the end of this frame. Safe to call at any time,
    // with or without a controller.
    static void MarkDirty();
    // Writes `others` in one store transaction with the record, when the record differs from the one
    // last written (it is then remembered as written, so the end of the frame writes nothing more).
    // False when the store refused the write.
    bool WriteWith(std::vector<vx::KeyValueStore::Entry> others);
    // Progress kept under a key of its own beside the record: its new value goes in the same store
    // transaction as the next write of the record (the end of this frame, a WriteWith, a pause or a
    // quit), so the two land together or not at all. A later value for the same key replaces it.
    static void WriteBeside(const std::string& key, std::string value);
    // The value waiting to be written beside the record under `key`, or null.
    static const std::string* PendingBeside(const std::string& key);
    // Drops what waits to be written beside the record (a reset deletes those keys).
    static void ForgetBeside();
    // A message for the toast of the next start (after the scene is built again): a translation key
    // and its {0}. A record kept aside at that start is told instead.
    static void TellAtNextStart(std::string key, std::string arg);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void FrameUpdate(float dt) override;

private:
    void Load(const vx::KeyValueStore::StoredValue& stored);
    void FirstRunDefaults();
    // Keeps the stored value under `base` (or a numbered key after it); the first frame says where.
    void KeepAside(const std::variant<std::string, int>& value, const char* base);
    void Write(const std::string& text);
    void ShowFirstPanel();

    std::string lastWritten_;  // the record as last written, or as it stood when the game started
    std::string keptUnder_;    // where the stored record was kept aside at this start, if it was
    static bool dirty_;
    static std::vector<vx::KeyValueStore::Entry> beside_;
    static std::string nextStartKey_, nextStartArg_;
};
