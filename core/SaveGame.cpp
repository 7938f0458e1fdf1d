/*
 * Moves progress between the key-value store and the live objects that own it, with `sv` as the
 * copy in between. Awake reads the stored record and pushes its values outward; Start hands over
 * the sound switches and takes the text that later frames compare against. From then on a change
 * raises a static flag, and FrameUpdate gathers the live values again and writes if the text
 * differs, while pause and quit write without comparing. Entries queued beside the record are
 * static as well, so they wait for whichever controller writes next.
 */
#include "core/SaveGame.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/PlayerNameRule.h"
#include "core/SaveRecordJson.h"
#include "core/SetAside.h"
#include "core/Toast.h"
#include "core/Wiring.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"

SaveGame* SaveGame::SSaveGame = nullptr;
std::vector<vx::KeyValueStore::Entry> SaveGame::beside_;
bool SaveGame::dirty_ = false;
std::string SaveGame::nextStartKey_;
std::string SaveGame::nextStartArg_;
SavedProgress* SaveGame::collection = nullptr;
SavedProgress* SaveGame::soundSwitches = nullptr;
PanelNavigator* SaveGame::navigator = nullptr;

void SaveGame::MarkDirty() {
    dirty_ = true;
}

void SaveGame::TellAtNextStart(std::string key, std::string arg) {
    nextStartKey_ = std::move(key);
    nextStartArg_ = std::move(arg);
}

void SaveGame::Awake() {
    SSaveGame = this;
    dirty_ = false;
    CheckWiring(*this, "SaveGame",
                {{Player, "Player (the name and the wallet are neither loaded nor saved)"},
                 {settings, "Settings (the toggles are neither loaded nor saved)"},
                 {shop, "shop (the bonus buttons are neither loaded nor saved)"}});
    if (!collection)
        GameLogError(
            "SaveGame: no InventoryManager exists yet; create it before the save controller in the scene");

    vx::KeyValueStore* store = vx::Svc().store;
    if (store && store->Unreadable()) {
        GameLogError("SaveGame: the stored progress cannot be read right now; nothing is started over it");
        if (unreadableWindow)
            unreadableWindow->SetActive(true);
        else
            GameLogError("SaveGame: no notice is wired to say the progress cannot be read");
        return;
    }
    // Without a store this stays empty, so the game starts as on a first run.
    const std::optional<vx::KeyValueStore::StoredValue> stored =
        store ? store->GetStored(kKey) : std::optional<vx::KeyValueStore::StoredValue>();
    if (stored) {
        Load(*stored);
    } else {
        FirstRunDefaults();
    }
    ShowFirstPanel();
}

void SaveGame::FirstRunDefaults() {
    if (collection) collection->FirstRun();
}

void SaveGame::Load(const vx::KeyValueStore::StoredValue& stored) {
    const std::string* text = std::get_if<std::string>(&stored.value);
    // A blob is also held as a std::string, so the kind has to be checked as well as the variant's
    // type.
    const bool isText = text && std::string_view(stored.kind) == "text";
    // A field that cannot be read starts as on a first run: the wallet and the name keep the values
    // the scene gave them, everything else the authored record's.
    save firstRun = sv;
    if (Player) {
        firstRun.PlayerName_Data = Player->PlayerName;
        firstRun.coins_Data = Player->coins;
        firstRun.gems_Data = Player->gems;
    }
    // Anything but a text is passed as an empty string, which is no JSON object, so integers and
    // blobs take the unreadable branch below.
    SaveRecordJson::ReadResult read = SaveRecordJson::Read(isText ? *text : std::string_view(), firstRun);
    if (!read.readable) {
        GameLogError("SaveGame: the stored record is not readable (" +
                     (isText ? vx::QuoteForLog(*text, 60) : SetAside::Describe(stored)) +
                     "); it is kept aside and the game starts as on a first run");
        KeepAside(stored.value, kUnreadableKey);
        FirstRunDefaults();
        return;
    }
    for (const std::string& note : read.notes) GameLogError("SaveGame: stored record: " + note);
    // `text` cannot be null here, because only a stored text can come back readable.
    if (!read.notes.empty()) KeepAside(*text, kOriginalKey);
    sv = std::move(read.record);

    if (Player) {
        Player->PlayerName = PlayerNameRule::FromStore(sv.PlayerName_Data);
        Player->coins = sv.coins_Data;
        Player->gems = sv.gems_Data;
    }
    // The collection first (its records), then the toggles and the bonus buttons.
    for (SavedProgress* part : {collection, settings, shop})
        if (part) part->FromRecord(sv);
}

void SaveGame::KeepAside(const std::variant<std::string, int>& value, const char* base) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) return;
    const SetAside::Place place = SetAside::Find(*store, base, value);
    // When the same value is already kept, nothing is written but the key is still remembered for
    // the toast. A refused write leaves `keptUnder_` empty, so the player is not told of a copy
    // that does not exist.
    if (!place.already && !store->SetMany({{place.key, value}})) {
        GameLogError("SaveGame: the stored record could not be kept under " + place.key);
        return;
    }
    GameLogError("SaveGame: the stored record as it was is kept under " + place.key);
    keptUnder_ = place.key;
}

void SaveGame::Start() {
    // Must come before RecordText below, which copies the live switches into `sv` and would
    // replace the stored ones with the sound manager's starting values.
    if (soundSwitches) {
        soundSwitches->FromRecord(sv);
    } else {
        GameLogError("SaveGame: no sound manager; the stored sound switches are not applied");
    }
    if (!keptUnder_.empty()) {
        // A prefix test, because the key may be numbered: "Save.unreadable.2" counts as unreadable
        // too.
        const bool unreadable = keptUnder_.starts_with(kUnreadableKey);
        if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
            gm->toast->Pop(unreadable ? "save_unreadable" : "save_repaired", {keptUnder_});
        else
            GameLogError("SaveGame: no toast to tell the player where the stored record is kept");
    } else if (!nextStartKey_.empty()) {
        if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
            gm->toast->Pop(nextStartKey_, {nextStartArg_});
    }
    // Cleared even when the kept-aside message was shown instead, so an old message cannot turn up
    // at a later start.
    nextStartKey_.clear();
    nextStartArg_.clear();
    // What is in the store now (or, on a first run, what the game starts from): a later frame writes
    // only when the record differs from it.
    lastWritten_ = RecordText();
    dirty_ = false;
}

void SaveGame::ShowFirstPanel() {
    if (!navigator) {
        GameLogError("SaveGame: no panel navigator; neither the name screen nor the main menu is shown");
    } else if (!Player || Player->PlayerName.empty()) {
        navigator->show_panel("Login");
    } else {
        if (!navigator->ShowTopBar()) GameLogError("SaveGame: the navigator has no top bar entry to show");
        navigator->show_panel("Main_menu");
    }
}

// Refreshes `sv` from the live objects before turning it into text. A part that is not wired
// leaves its fields in `sv` as they were, and `login_num`, which is set directly in `sv`, is
// carried along.
std::string SaveGame::RecordText() {
    if (Player) {
        sv.PlayerName_Data = Player->PlayerName;
        sv.coins_Data = Player->coins;
        sv.gems_Data = Player->gems;
    }
    for (SavedProgress* part : {collection, soundSwitches, settings, shop})
        if (part) part->ToRecord(sv);
    return SaveRecordJson::Write(sv);
}

void SaveGame::Write(const std::string& text) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("SaveGame: no store; the progress is not saved");
        return;
    }
    // A copy, so that a refused write leaves both the queue and `lastWritten_` untouched and a
    // later write carries the same entries again.
    std::vector<vx::KeyValueStore::Entry> entries = beside_;
    entries.push_back({kKey, text});
    if (!store->SetMany(entries)) return;
    lastWritten_ = text;
    beside_.clear();
}

void SaveGame::WriteBeside(const std::string& key, std::string value) {
    // Replacing in place keeps one entry for each key queued here.
    for (vx::KeyValueStore::Entry& e : beside_)
        if (e.key == key) {
            e.value = std::move(value);
            MarkDirty();
            return;
        }
    beside_.push_back({key, std::move(value)});
    MarkDirty();
}

// The pointer leads into the queue itself: it holds only until the next WriteBeside, ForgetBeside
// or successful write.
const std::string* SaveGame::PendingBeside(const std::string& key) {
    for (const vx::KeyValueStore::Entry& e : beside_)
        if (e.key == key) return std::get_if<std::string>(&e.value);
    return nullptr;
}

void SaveGame::ForgetBeside() {
    beside_.clear();
}

bool SaveGame::WriteWith(std::vector<vx::KeyValueStore::Entry> others) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("SaveGame: no store; the progress is not saved");
        return false;
    }
    std::string text = RecordText();
    const bool changed = text != lastWritten_;
    // `text` is copied here because it is still needed as `lastWritten_` once the store has
    // accepted the write.
    if (changed) others.push_back({kKey, text});
    others.insert(others.begin(), beside_.begin(), beside_.end());
    if (!store->SetMany(others)) return false;
    if (changed) lastWritten_ = std::move(text);
    beside_.clear();
    return true;
}

void SaveGame::SaveGameData() {
    Write(RecordText());
}

void SaveGame::loginSaveMetod() {
    sv.login_num = 1;
    MarkDirty();
}

void SaveGame::OnApplicationPause(bool paused) {
    // Runs on resume as well, but only a pause goes on to wait for the disk.
    SaveGameData();
    // A paused game may be stopped without a word: what it wrote is on the disk before it goes.
    if (vx::KeyValueStore* store = vx::Svc().store; paused && store && !store->WaitSettled(kPauseWaitMs))
        GameLogError("SaveGame: the progress was not saved within " + std::to_string(kPauseWaitMs) +
                     " ms of the pause; it is saved when the disk lets it");
}

void SaveGame::OnApplicationQuit() {
    SaveGameData();
}

void SaveGame::FrameUpdate(float) {
    if (!dirty_) return;
    dirty_ = false;
    // A reset has just deleted the record, or the language selector wrote it with the language: the
    // scene reloads at the end of this frame and must find the store as they left it.
    if (vx::Application::reloadRequested()) return;
    // Comparing texts skips changes that cancel out: 250 coins, minus 50, plus 50 within one frame
    // gives the same text, and the record is not written.
    std::string text = RecordText();
    if (text != lastWritten_)
        Write(text);
    else if (!beside_.empty())
        WriteWith({});
}

void SaveGame::OnDestroy() {
    // If another controller has already woken and taken the slot, its pointer must survive this
    // one's end.
    if (SSaveGame == this) SSaveGame = nullptr;
}
