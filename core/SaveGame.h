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
//   - a stored text that is not a record is logged, kept under "Save.unreadable" (or a numbered key
//     after it when that one is taken), and the game starts as on a first run;
//   - a missing or mistyped field takes the authored record's value (logged);
//   - a store that cannot be read right now (another program holds its file) may hold progress: the
//     controller then neither loads nor starts a first run, shows the notice that says so instead of
//     any panel, and leaves the live values as authored (what is written meanwhile never reaches the
//     file; the scene is built again once it can be read).
//
// Start-up order: the inventory manager, the game manager and the panel navigator are created before
// this controller (the load reads InventoryManager::InventoryData and shows a panel), and this
// controller's first frame comes before the sound manager's.
#include <string>

#include "core/save.h"
#include "platform/scene/Component.h"

class Player;
class Settings;
class shop;

class SaveGame : public vx::Component {
public:
    static constexpr const char* kKey = "Save";
    static constexpr const char* kUnreadableKey = "Save.unreadable";

    SaveGame() { wantsFrameUpdate_ = true; }

    ::Player* Player = nullptr;    // the wallet (GameManager::player)
    Settings* settings = nullptr;  // its settingsBtn toggles and updateBtn()
    ::shop* shop = nullptr;        // its btnBonus buttons
    save sv;                       // the record in memory: authored, then replaced by the stored one

    // The notice shown, instead of any panel, when the store cannot be read.
    vx::GameObject* unreadableWindow = nullptr;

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

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void FrameUpdate(float dt) override;

private:
    void Load(const std::string& text);
    void FirstRunDefaults();
    void KeepUnreadable(const std::string& text);
    void Write(const std::string& text);
    void ShowFirstPanel();

    std::string lastWritten_;  // the record as last written, or as it stood when the game started
    static bool dirty_;
};
