#pragma once
// The settings screen (the navigator's SettingsPanel entry, "Settings") with its two tabs: the settings
// page (music, effects and language toggles, the switch that asks before a shop trade, the reduce-motion
// and always-skip toggles, the language selector, the player's name, reset and quit, export and import of
// the progress) and the bonuses page (the navigator's Bonuses entry).
#include <vector>

#include "platform/ui/Button.h"
#include "screens/Refs.h"

class LangDropDown;
class MotionToggles;
class Settings;
class SettingsTabs;
class TextTranslator;

namespace screens {

struct SettingsScreen {
    vx::GameObject* panel = nullptr;
    Settings* settings = nullptr;      // the toggles, in the order of the save record
    SettingsTabs* tabs = nullptr;      // shows one page or the other
    MotionToggles* motion = nullptr;   // the reduce-motion and always-skip toggles
    LangDropDown* language = nullptr;  // the language selector
    vx::GameObject* bonusesPage = nullptr;
    std::vector<vx::GameObject*> bonusButtons;  // the bonus link buttons, in the save record's order
    // The group the navigator starts with as switched on (ViewManager::panelON): the settings page's
    // content and its tab mark.
    std::vector<vx::GameObject*> startGroup;
    vx::Button* reset = nullptr;  // "btn_reset": opens the reset window
    vx::Button* quit = nullptr;   // "btn_quit": opens the quit window
    // "Btn_confirmTrades": whether the shop asks before a trade, with its picture and state caption
    // (wired to the trade confirmation by the game scene).
    vx::Button* confirmTrades = nullptr;
    vx::Image* confirmTradesImage = nullptr;
    TextTranslator* confirmTradesState = nullptr;
};

SettingsScreen BuildSettings(const Refs& r);

}  // namespace screens
