#include "core/SaveGame.h"

#include "characters/InventoryManager.h"
#include "core/GameLog.h"
#include "core/Player.h"
#include "core/SaveRecordJson.h"
#include "economy/btn_bonusShop.h"
#include "economy/shop.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"
#include "ui/PanelEntry.h"
#include "ui/Settings.h"
#include "ui/SfxManager.h"
#include "ui/ViewManager.h"
#include "ui/btnSettings.h"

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
    if (store && store->HasKey(kKey)) {
        Load(store->GetString(kKey));
    } else {
        FirstRunDefaults();
    }
    ShowFirstPanel();
}

void SaveGame::FirstRunDefaults() {
    if (InventoryManager* inv = InventoryManager::InventoryData)
        for (size_t i = 0; i < inv->SkirmersList.size(); ++i) FirstRun(inv->SkirmersList[i], i);
}

void SaveGame::Load(const std::string& text) {
    SaveRecordJson::ReadResult read = SaveRecordJson::Read(text, sv);
    if (!read.readable) {
        GameLogError("SaveGame: the stored record is not readable (" + vx::QuoteForLog(text, 60) +
                     "); it is kept aside and the game starts as on a first run");
        KeepUnreadable(text);
        FirstRunDefaults();
        return;
    }
    for (const std::string& note : read.notes) GameLogError("SaveGame: stored record: " + note);
    sv = std::move(read.record);

    if (Player) {
        Player->PlayerName = sv.PlayerName_Data;
        Player->coins = sv.coins_Data;
        Player->gems = sv.gems_Data;
    }
    if (InventoryManager* inv = InventoryManager::InventoryData) {
        std::vector<Skirmer>& list = inv->SkirmersList;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i < sv.SkirmersList_Data.size()) {
                Apply(sv.SkirmersList_Data[i], list[i]);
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

void SaveGame::KeepUnreadable(const std::string& text) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) return;
    std::string key = kUnreadableKey;
    for (int n = 2; store->HasKey(key); ++n) {
        if (store->GetString(key) == text) return;  // kept by an earlier start
        key = std::string(kUnreadableKey) + "." + std::to_string(n);
    }
    if (store->SetMany({{key, text}})) GameLogError("SaveGame: the unreadable record is kept under " + key);
}

void SaveGame::Start() {
    if (SfxManager* sfx = SfxManager::SSfxManager) {
        sfx->soundsEffectOff = sv.soundsEffectOff;
        sfx->musicOff = sv.musicOff;
    } else {
        GameLogError("SaveGame: no sound manager; the stored sound switches are not applied");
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

void SaveGame::SaveGameData() {
    Write(RecordText());
}

void SaveGame::loginSaveMetod() {
    sv.login_num = 1;
    MarkDirty();
}

void SaveGame::OnApplicationPause(bool) {
    SaveGameData();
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
