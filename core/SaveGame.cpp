#include "core/SaveGame.h"

#include "characters/InventoryManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/PlayerNameRule.h"
#include "core/SaveRecordJson.h"
#include "core/SetAside.h"
#include "core/Toast.h"
#include "economy/btn_bonusShop.h"
#include "economy/shop.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"
#include "shell/PanelEntry.h"
#include "shell/Settings.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "shell/btnSettings.h"

SaveGame* SaveGame::SSaveGame = nullptr;
bool SaveGame::dirty_ = false;

namespace {

saveSkirmer Mirror(const Skirmer& s) {
    return {s.Power_lvl, s.Points, s.Need_points, s.Unlocked};
}

void Apply(const saveSkirmer& from, Skirmer& to) {
    to.Power_lvl = from.Power_lvl;
    to.Points = from.Points;
    to.Need_points = from.Need_points;
    to.Unlocked = from.Unlocked;
}

// A skirmer's first-run values: level 1, 20 points needed, the first catalogue entry owned; the
// points and the other entries' owned flags keep their authored values.
void FirstRun(Skirmer& s, size_t index) {
    s.Power_lvl = 1;
    s.Need_points = 20;
    if (index == 0) s.Unlocked = true;
}

btnSettings* ToggleAt(const Settings* settings, size_t i) {
    vx::GameObject* obj = settings->settingsBtn[i];
    return obj ? obj->Get<btnSettings>() : nullptr;
}

btn_bonusShop* BonusAt(const shop* s, size_t i) {
    vx::GameObject* obj = s->btnBonus[i];
    return obj ? obj->Get<btn_bonusShop>() : nullptr;
}

}  // namespace

void SaveGame::MarkDirty() {
    dirty_ = true;
}

void SaveGame::Awake() {
    SSaveGame = this;
    dirty_ = false;
    if (!Player)
        GameLogError("SaveGame: no Player is wired; the name and the wallet are neither loaded nor saved");
    if (!settings) GameLogError("SaveGame: no Settings is wired; the toggles are neither loaded nor saved");
    if (!shop) GameLogError("SaveGame: no shop is wired; the bonus buttons are neither loaded nor saved");
    if (!InventoryManager::InventoryData)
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
    if (InventoryManager* inv = InventoryManager::InventoryData)
        for (size_t i = 0; i < inv->SkirmersList.size(); ++i) FirstRun(inv->SkirmersList[i], i);
}

void SaveGame::Load(const vx::KeyValueStore::StoredValue& stored) {
    const std::string* text = std::get_if<std::string>(&stored.value);
    const bool isText = text && std::string_view(stored.kind) == "text";
    // A field that cannot be read starts as on a first run: the wallet and the name keep the values
    // the scene gave them, everything else the authored record's.
    save firstRun = sv;
    if (Player) {
        firstRun.PlayerName_Data = Player->PlayerName;
        firstRun.coins_Data = Player->coins;
        firstRun.gems_Data = Player->gems;
    }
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
    if (!read.notes.empty()) KeepAside(*text, kOriginalKey);
    sv = std::move(read.record);

    if (Player) {
        Player->PlayerName = PlayerNameRule::FromStore(sv.PlayerName_Data);
        Player->coins = sv.coins_Data;
        Player->gems = sv.gems_Data;
    }
    if (InventoryManager* inv = InventoryManager::InventoryData) {
        std::vector<Skirmer>& list = inv->SkirmersList;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i < sv.SkirmersList_Data.size()) {
                Apply(sv.SkirmersList_Data[i], list[i]);
                NeedFromPriceTable(list[i], i);
            } else {
                // Added to the catalogue since this record was written.
                FirstRun(list[i], i);
                sv.SkirmersList_Data.push_back(Mirror(list[i]));
            }
        }
    }
    if (settings) {
        for (size_t i = 0; i < settings->settingsBtn.size(); ++i) {
            btnSettings* toggle = ToggleAt(settings, i);
            if (i < sv.btnSettings_Data.size()) {
                if (toggle) toggle->on = sv.btnSettings_Data[i].on;
            } else {
                sv.btnSettings_Data.push_back({toggle ? toggle->on : false});
            }
        }
        settings->updateBtn();
    }
    if (shop) {
        for (size_t i = 0; i < shop->btnBonus.size(); ++i) {
            btn_bonusShop* bonus = BonusAt(shop, i);
            if (i < sv.btnBonusShop_Data.size()) {
                if (bonus) bonus->get = sv.btnBonusShop_Data[i].on;
            } else {
                sv.btnBonusShop_Data.push_back({bonus ? bonus->get : false});
            }
        }
    }
}

void SaveGame::KeepAside(const std::variant<std::string, int>& value, const char* base) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) return;
    const SetAside::Place place = SetAside::Find(*store, base, value);
    if (!place.already && !store->SetMany({{place.key, value}})) {
        GameLogError("SaveGame: the stored record could not be kept under " + place.key);
        return;
    }
    GameLogError("SaveGame: the stored record as it was is kept under " + place.key);
    keptUnder_ = place.key;
}

// The need of a skirmer's level is the price table's, whatever an older table or a hand put there.
void SaveGame::NeedFromPriceTable(Skirmer& s, std::size_t index) {
    const int level = s.Power_lvl;
    if (level < 0 || static_cast<std::size_t>(level) >= upgradeCost_List.size()) return;
    const int need = upgradeCost_List[static_cast<std::size_t>(level)].needPoints;
    if (s.Need_points == need) return;
    GameLogInfo("SaveGame: stored record: SkirmersList_Data[" + std::to_string(index) + "].Need_points " +
                std::to_string(s.Need_points) + " is not what level " + std::to_string(level) +
                " needs; reading " + std::to_string(need) + " from the price table");
    s.Need_points = need;
}

void SaveGame::Start() {
    if (SfxManager* sfx = SfxManager::SSfxManager) {
        sfx->soundsEffectOff = sv.soundsEffectOff;
        sfx->musicOff = sv.musicOff;
    } else {
        GameLogError("SaveGame: no sound manager; the stored sound switches are not applied");
    }
    if (!keptUnder_.empty()) {
        const bool unreadable = keptUnder_.starts_with(kUnreadableKey);
        if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
            gm->toast->Pop(unreadable ? "save_unreadable" : "save_repaired", {keptUnder_});
        else
            GameLogError("SaveGame: no toast to tell the player where the stored record is kept");
    }
    // What is in the store now (or, on a first run, what the game starts from): a later frame writes
    // only when the record differs from it.
    lastWritten_ = RecordText();
    dirty_ = false;
}

void SaveGame::ShowFirstPanel() {
    ViewManager* vm = ViewManager::SViewManager;
    if (!vm) {
        GameLogError("SaveGame: no panel navigator; neither the name screen nor the main menu is shown");
    } else if (!Player || Player->PlayerName.empty()) {
        vm->show_panel("Login");
    } else {
        constexpr std::size_t topBar = Index(PanelEntry::TopBar);
        if (vm->panels.size() > topBar && vm->panels[topBar])
            vm->panels[topBar]->SetActive(true);
        else
            GameLogError("SaveGame: the navigator has no top bar entry to show");
        vm->show_panel("Main_menu");
    }
}

std::string SaveGame::RecordText() {
    if (Player) {
        sv.PlayerName_Data = Player->PlayerName;
        sv.coins_Data = Player->coins;
        sv.gems_Data = Player->gems;
    }
    if (InventoryManager* inv = InventoryManager::InventoryData) {
        const std::vector<Skirmer>& list = inv->SkirmersList;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i < sv.SkirmersList_Data.size())
                sv.SkirmersList_Data[i] = Mirror(list[i]);
            else
                sv.SkirmersList_Data.push_back(Mirror(list[i]));
        }
    }
    if (SfxManager* sfx = SfxManager::SSfxManager) {
        sv.musicOff = sfx->musicOff;
        sv.soundsEffectOff = sfx->soundsEffectOff;
    }
    if (settings) {
        for (size_t i = 0; i < settings->settingsBtn.size(); ++i) {
            btnSettings* toggle = ToggleAt(settings, i);
            if (i >= sv.btnSettings_Data.size()) sv.btnSettings_Data.push_back({});
            if (toggle) sv.btnSettings_Data[i].on = toggle->on;
        }
    }
    if (shop) {
        for (size_t i = 0; i < shop->btnBonus.size(); ++i) {
            btn_bonusShop* bonus = BonusAt(shop, i);
            if (i >= sv.btnBonusShop_Data.size()) sv.btnBonusShop_Data.push_back({});
            if (bonus) sv.btnBonusShop_Data[i].on = bonus->get;
        }
    }
    return SaveRecordJson::Write(sv);
}

void SaveGame::Write(const std::string& text) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("SaveGame: no store; the progress is not saved");
        return;
    }
    if (store->SetMany({{kKey, text}})) lastWritten_ = text;
}

bool SaveGame::WriteWith(std::vector<vx::KeyValueStore::Entry> others) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError("SaveGame: no store; the progress is not saved");
        return false;
    }
    std::string text = RecordText();
    const bool changed = text != lastWritten_;
    if (changed) others.push_back({kKey, text});
    if (!store->SetMany(others)) return false;
    if (changed) lastWritten_ = std::move(text);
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
    std::string text = RecordText();
    if (text != lastWritten_) Write(text);
}

void SaveGame::OnDestroy() {
    if (SSaveGame == this) SSaveGame = nullptr;
}
