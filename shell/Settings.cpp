/*
 * Drives the settings panel: a click selects a toggle, adjusts the sound manager and then flips
 * the toggle's state and look. The order matters, because btn_click decides from the state before
 * the click and color_changer changes it afterwards. Both work on the selection get_btn leaves in
 * btn_Settings and countBtn. The save record is matched to the toggles purely by position.
 */
#include "shell/Settings.h"

#include "core/GameLog.h"
#include "core/SaveGame.h"
#include "core/Wiring.h"
#include "platform/ui/Graphic.h"
#include "shell/SfxManager.h"
#include "shell/btnSettings.h"

namespace {

// Does no range check: i must be below settingsBtn.size(), as both callers' loops ensure.
btnSettings* ToggleAt(const Settings& settings, size_t i) {
    vx::GameObject* obj = settings.settingsBtn[i];
    return obj ? obj->Get<btnSettings>() : nullptr;
}

}  // namespace

void Settings::Awake() {
    for (size_t i = 0; i < settingsBtn.size(); ++i) {
        vx::GameObject* toggle = settingsBtn[i];
        const std::string n = std::to_string(i);
        if (!toggle) {
            CheckWiring(*this, "Settings", {{toggle, "toggle " + n}});
            // The next check calls Get on the toggle, so a null one has to be skipped here.
            continue;
        }
        CheckWiring(*this, "Settings",
                    {{toggle->Get<btnSettings>(), "btnSettings on toggle " + n + " (" + toggle->name() + ")"},
                     {toggle->Get<vx::Image>(), "Image on toggle " + n + " (" + toggle->name() + ")"}});
    }
}

void Settings::get_btn(int num) {
    // With three toggles, 0 to 2 pass, while -1 and 3 are logged and the earlier selection stays.
    if (num < 0 || static_cast<size_t>(num) >= settingsBtn.size()) {
        GameLogError("Settings.get_btn: there is no toggle " + std::to_string(num) + " (there are " +
                     std::to_string(settingsBtn.size()) + "); nothing changes");
        return;
    }
    vx::GameObject* toggle = settingsBtn[static_cast<size_t>(num)];
    btnSettings* state = toggle ? toggle->Get<btnSettings>() : nullptr;
    if (!state) return;  // named when the panel woke
    // Both are set only once the toggle is known to be usable, so the index and the pointer name
    // the same one.
    countBtn = num;
    btn_Settings = state;
    btn_click();
}

void Settings::btn_click() {
    if (!btn_Settings) {
        GameLogError("Settings.btn_click: no toggle chosen; nothing changes");
        return;
    }
    SfxManager* sfx = SfxManager::SSfxManager;
    if (!sfx) {
        // The switches live in the sound manager: without it a toggle would no longer match them.
        GameLogError("Settings.btn_click: no sound manager; the toggle " +
                     vx::QuoteForLog(btn_Settings->btn_name) + " is left as it is");
        return;
    }
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");

    const std::string& name = btn_Settings->btn_name;
    if (name == "Btn_soundEffects") {
        // `on` is still the state before the click. If it is true, the player is switching effects
        // off: they are muted, soundsEffectOff becomes true, and color_changer then sets `on` to
        // false.
        if (btn_Settings->on) {
            sfx->pauseSoundsEffects();
            sfx->soundsEffectOff = true;
        } else {
            sfx->playSoundsEffects();
            sfx->soundsEffectOff = false;
        }
    } else if (name == "Btn_music") {
        if (btn_Settings->on) {
            if (sfx->BackgroundMusic) sfx->BackgroundMusic->Pause();
            sfx->musicOff = true;
        } else {
            if (sfx->BackgroundMusic) {
                sfx->BackgroundMusic->Play();
                // boxSFX may have left the music at 0.3 or 0, so playing it is not enough; the
                // level must come back too.
                sfx->BackgroundMusic->SetVolume(1);
            }
            sfx->musicOff = false;
        }
    } else if (name == "Btn_language") {
        // Only the look flips; the language is chosen with the language selector.
    } else {
        GameLogError("Settings: unknown toggle " + vx::QuoteForLog(name) + "; nothing changes");
        // Returning here skips color_changer, so an unknown toggle keeps its state and picture.
        return;
    }
    color_changer();
}

void Settings::color_changer() {
    if (!btn_Settings) {
        GameLogError("Settings.color_changer: no toggle chosen; nothing changes");
        return;
    }
    vx::GameObject* toggle = countBtn >= 0 && static_cast<size_t>(countBtn) < settingsBtn.size()
                                 ? settingsBtn[static_cast<size_t>(countBtn)]
                                 : nullptr;
    // Without an Image the state still flips and is saved; only the picture is left out.
    vx::Image* image = toggle ? toggle->Get<vx::Image>() : nullptr;  // a missing one was named on waking

    if (btn_Settings->on) {
        SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
        if (image) image->sprite = btn_off;
        btn_Settings->on = false;
    } else {
        if (image) image->sprite = btn_on;
        btn_Settings->on = true;
    }
    btn_Settings->ShowState();
    SaveGame::MarkDirty();  // the toggle's state and the sound switches are progress
}

void Settings::updateBtn() {
    for (vx::GameObject* toggle : settingsBtn) {
        btnSettings* state = toggle ? toggle->Get<btnSettings>() : nullptr;
        if (!state || state->on) continue;
        if (auto* image = toggle->Get<vx::Image>()) image->sprite = btn_off;
    }
}

// A record shorter than the panel is filled up from the toggles. With two entries and three
// toggles, the first two take the stored states and the third adds its own current `on`, or false
// if it is missing. Surplus entries are left alone.
void Settings::FromRecord(save& record) {
    std::vector<saveBtn>& stored = record.btnSettings_Data;
    for (size_t i = 0; i < settingsBtn.size(); ++i) {
        btnSettings* toggle = ToggleAt(*this, i);
        if (i < stored.size()) {
            if (toggle) toggle->on = stored[i].on;
        } else {
            stored.push_back({toggle ? toggle->on : false});
        }
    }
    updateBtn();
}

void Settings::ToRecord(save& record) const {
    std::vector<saveBtn>& stored = record.btnSettings_Data;
    for (size_t i = 0; i < settingsBtn.size(); ++i) {
        btnSettings* toggle = ToggleAt(*this, i);
        // Adds the entry even for a missing toggle, so that later ones keep their positions; an
        // entry already stored for a missing toggle is not overwritten.
        if (i >= stored.size()) stored.push_back({});
        if (toggle) stored[i].on = toggle->on;
    }
}
