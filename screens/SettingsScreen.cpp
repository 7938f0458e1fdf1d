/*
 * Builds the settings panel with its two tabs, settings and bonuses, as sibling pages in one
 * framed body. Rows are laid out from the top by fixed steps, and their toggles go three ways: the
 * first three into Settings by index, the trade confirmation out to the caller, and the two
 * comfort switches to MotionToggles. A ViewSetter on each page names the content and tab mark that
 * belong to it, and SettingsTabs holds both pages for the tab buttons. Reset, quit and the
 * confirmation switch are returned without an action, for the caller to wire.
 */
#include "screens/SettingsScreen.h"

#include "core/LangDropDown.h"
#include "core/ProgressTransfer.h"
#include "core/TextTranslator.h"
#include "platform/ui/InputField.h"
#include "screens/Bonuses.h"
#include "screens/Kit.h"
#include "screens/Screen.h"
#include "shell/MotionSettings.h"
#include "shell/MotionToggles.h"
#include "shell/Settings.h"
#include "shell/SettingsTabs.h"
#include "shell/ViewSetter.h"
#include "shell/btnSettings.h"

using namespace kit;

namespace screens {

namespace {

// Six switches, the language selector and three rows of buttons share the page's height.
constexpr float kRowHeight = 106;
// Row n starts at n * 115 and is 106 high, so 9 units separate the rows: the sixth switch covers
// 575 to 681, and what follows counts from 6 * 115 = 690.
constexpr float kRowStep = 115;
// The button rows start at 802, 920 and 1038, a step of 118 that leaves 8 between them; the last
// one ends at 1148. A taller button or a further switch has to fit into this sum.
constexpr float kButtonHeight = 110;

// The title is a child of the page, so it comes and goes with its tab. Its place repeats that of
// the ribbon's own title: the body starts at 420, so -166 gives 254, and 94 of height ends at 348.
// That matches the ribbon, 236 + 18 to 388 - 40, and so does the width, 760 - 180 = 580. If the
// chrome moves, these numbers must follow.
vx::GameObject* Page(vx::GameObject* body, const std::string& name, const std::string& titleKey) {
    vx::GameObject* page = Fill(body, name);
    // The page's title sits in the ribbon above the framed body.
    Translated(Place(page, "title", Top, {0, -166}, {580, 94}), titleKey, kTitle * 0.8f);
    return page;
}

// A settings row: its icon in a disc, its label, and the toggle at the right (named `name`, on or off)
// with its state caption beside it.
struct RowParts {
    // The object called `name`, which carries the on or off picture. SwitchRow puts no button on
    // it; that is left to the caller.
    vx::GameObject* toggle = nullptr;
    TextTranslator* state = nullptr;
};
// Draws the row and nothing more: `on` picks the first picture, and no state is kept or stored.
// The caller adds the button and whatever writes the caption.
RowParts SwitchRow(vx::GameObject* content, const std::string& name, const std::string& icon,
                   const std::string& labelKey, float y, bool on = true) {
    vx::GameObject* row = Place(content, std::string("row_") + name, Top, {0, y}, {880, kRowHeight});
    Picture(row, "white_panel", {1, 1, 1, 0.06f});
    vx::GameObject* disc = Place(row, "icon_disc", Left, {24, 0}, {96, 96});
    Picture(disc, "btn_round_blue");
    Picture(Place(disc, "icon", Center, {0, 0}, {58, 58}), icon);
    Translated(Place(row, "label", Left, {140, 0}, {440, 100}), labelKey, kButton * 0.9f, true, kWhite,
               vx::HAlign::Left);

    vx::GameObject* toggle = Place(row, name, Right, {-24, 0}, {200, 100});
    Picture(toggle, on ? "btn_on" : "btn_off", kWhite, true);
    // The caption ends 12 units left of the toggle: 24 margin + 200 toggle + 12 = 236.
    vx::GameObject* caption = Place(row, "state", Right, {-236, 0}, {120, 80});
    return {toggle, Translated(caption, "", kBody, true, kSky, vx::HAlign::Right)};
}

// A switch of the settings page with the toggles' look and behaviour (btnSettings), `on` as it starts.
vx::GameObject* ToggleLook(vx::GameObject* content, const std::string& name, const std::string& icon,
                           const std::string& labelKey, float y, bool on) {
    // Both the first picture and btnSettings::on come from the same `on`, so look and state agree
    // from the start. The toggle is returned without a click action, which the two kinds of caller
    // bind differently.
    const RowParts parts = SwitchRow(content, name, icon, labelKey, y, on);
    vx::GameObject* toggle = parts.toggle;
    toggle->Add<vx::Button>();
    auto* state = toggle->Add<btnSettings>();
    state->on = on;
    state->btn_name = name;
    state->btn_text = parts.state;  // btnSettings writes it
    return toggle;
}

// One of the Settings panel's toggles, stored in the save record in the order they are made.
void ToggleRow(Settings* settings, vx::GameObject* content, int index, const std::string& name,
               const std::string& icon, const std::string& labelKey, float y) {
    // These toggles are built as on, without looking at any stored value.
    vx::GameObject* toggle = ToggleLook(content, name, icon, labelKey, y, true);
    OnClick(toggle->Get<vx::Button>(), [settings, index] { settings->get_btn(index); });
    // The position in settingsBtn comes from the order of the calls, while the click passes
    // `index`, so both must agree: the calls below run 0, 1, 2. A toggle put between them would
    // shift the ones after it against the save record.
    settings->settingsBtn.push_back(toggle);
}

}  // namespace

SettingsScreen BuildSettings(const Refs& r) {
    SettingsScreen made;
    vx::GameObject* panel = NewPanel(r, "Settings");
    made.panel = panel;
    PanelChrome chrome = BuildPanelChrome(r, panel, "");
    chrome.title->SetActive(false);  // each tab shows its own title
    vx::GameObject* body = chrome.body;

    Settings* settings = made.settings = panel->Add<Settings>();
    // The same two pictures SwitchRow draws at first, so a toggle keeps its look when Settings
    // redraws it.
    settings->btn_on = "btn_on";
    settings->btn_off = "btn_off";

    // Tabs.
    vx::Button* tabSettings = MakeButton(body, {.name = "tab_settings",
                                                .sprite = "btn_blue",
                                                .anchor = Top,
                                                .pos = {-215, 36},
                                                .size = {400, 120},
                                                .captionKey = "title_settings",
                                                .captionSize = kBody});
    // The tabs mirror each other around the middle: 400 wide at -215 and 215, they leave 30
    // between them. The marks start at 160, 4 below the tabs' lower edge at 156, and end at 172,
    // clear of the content at 186.
    vx::Button* tabBonuses = MakeButton(body, {.name = "tab_bonuses",
                                               .sprite = "btn_purple",
                                               .anchor = Top,
                                               .pos = {215, 36},
                                               .size = {400, 120},
                                               .captionKey = "title_bonuses",
                                               .icon = "icon_bonuses",
                                               .captionSize = kBody});
    vx::GameObject* markSettings = Place(body, "tab_settings_on", Top, {-215, 160}, {300, 12});
    Picture(markSettings, "white_panel", kGold);
    vx::GameObject* markBonuses = Place(body, "tab_bonuses_on", Top, {215, 160}, {300, 12});
    Picture(markBonuses, "white_panel", kGold);
    // The settings tab shows first, so its mark stays on and this one goes off, in step with the
    // bonuses page switched off further down.
    markBonuses->SetActive(false);

    // The settings tab.
    vx::GameObject* page = Page(body, "SettingsPage", "title_settings");
    // The look is set on the page and not on the panel, which lets the two tabs have different
    // backgrounds.
    SetBackground(page, "bg_settings", "particle_bubble", 1.0f);
    vx::GameObject* content = Fill(page, "SettingsContent", 0, 186, 0, 0);
    ToggleRow(settings, content, 0, "Btn_music", "icon_music_on", "settings_music", 0);
    ToggleRow(settings, content, 1, "Btn_soundEffects", "icon_sound_on", "settings_effects", kRowStep);
    ToggleRow(settings, content, 2, "Btn_language", "icon_language", "settings_language", 2 * kRowStep);
    // Asking before a shop trade is a switch of its own, outside the save record's toggles.
    const RowParts confirm =
        SwitchRow(content, "Btn_confirmTrades", "icon_shop", "settings_confirm_trades", 3 * kRowStep);
    // This toggle has no btnSettings and is not in settingsBtn, so nothing here changes its
    // picture or caption on a tap. The button, image and caption are handed out together because
    // whoever wires the click needs all three. Until then it shows as on.
    made.confirmTrades = confirm.toggle->Add<vx::Button>();
    made.confirmTradesImage = confirm.toggle->Get<vx::Image>();
    made.confirmTradesState = confirm.state;

    // The comfort switches, stored apart from the save record; the stored ones apply from the start.
    MotionSettings::Load();
    auto* motion = made.motion = content->Add<MotionToggles>();
    // The stored values have to be loaded before this point, because the toggles read them once,
    // while they are built, for their first look. They are kept out of settingsBtn, so they do not
    // disturb the save record's order.
    motion->reduceMotion = ToggleLook(content, "Btn_reduceMotion", "icon_reduce_motion",
                                      "settings_reduce_motion", 4 * kRowStep, MotionSettings::reduceMotion());
    motion->alwaysSkip = ToggleLook(content, "Btn_alwaysSkip", "icon_always_skip", "settings_always_skip",
                                    5 * kRowStep, MotionSettings::alwaysSkip());
    // MotionToggles sits on the content that holds both toggles, so the pointer in these handlers
    // lasts as long as the buttons.
    OnClick(motion->reduceMotion->Get<vx::Button>(), [motion] { motion->ClickReduceMotion(); });
    OnClick(motion->alwaysSkip->Get<vx::Button>(), [motion] { motion->ClickAlwaysSkip(); });

    // The row covers 694 to 794. The dropdown in it is 110 high, 5 more at either side, so it ends
    // at 799, just above the name button at 802.
    vx::GameObject* langRow = Place(content, "row_language_pick", Top, {0, 6 * kRowStep + 4}, {880, 100});
    Translated(Place(langRow, "label", Left, {24, 0}, {360, 100}), "settings_language_pick", kBody, true,
               kSoft, vx::HAlign::Left);
    vx::GameObject* dropObj = Place(langRow, "LangDropDown", Right, {-24, 0}, {440, 110});
    Picture(dropObj, "dropdown_bg", kWhite, true);
    auto* dropdown = dropObj->Add<vx::Dropdown>();
    vx::GameObject* dropCaption = Fill(dropObj, "caption", 36, 10, 90, 14);
    dropdown->captionText = Caption(dropCaption, "", kBody, true, kWhite, vx::HAlign::Left);
    // The languages are written in their own words and not translated, so players find theirs
    // whatever language is set.
    dropdown->options = {"English", "Русский"};
    made.language = dropObj->Add<LangDropDown>();
    // Matched to the options by position: "English" is "en", "Русский" is "ru". A new language
    // needs an entry at the same place in both lists.
    made.language->myLangs = {"en", "ru"};

    vx::Button* name = MakeButton(content, {.name = "btn_Login",
                                            .sprite = "btn_blue",
                                            .anchor = Top,
                                            .pos = {0, 6 * kRowStep + 112},
                                            .size = {640, kButtonHeight},
                                            .captionKey = "settings_name",
                                            .icon = "icon_user",
                                            .captionSize = kBody * 1.1f});
    // The panel is found by its name, so this has to stay the same as the name the login panel is
    // built with.
    OpenPanelOnClick(r, name, "Login");
    made.reset = MakeButton(content, {.name = "btn_reset",
                                      .sprite = "btn_red",
                                      .anchor = Top,
                                      .pos = {-225, 6 * kRowStep + 230},
                                      .size = {420, kButtonHeight},
                                      .captionKey = "settings_reset",
                                      .icon = "icon_reset",
                                      .captionSize = kBody});
    // Reset and quit share a row: 420 wide at -225 and 225, they span -435 to 435 with 30 between
    // them. Export and import below use the same columns.
    made.quit = MakeButton(content, {.name = "btn_quit",
                                     .sprite = "btn_grey",
                                     .anchor = Top,
                                     .pos = {225, 6 * kRowStep + 230},
                                     .size = {420, kButtonHeight},
                                     .captionKey = "settings_quit",
                                     .icon = "icon_quit",
                                     .captionSize = kBody});
    // The windows these two open lie over everything, so they are built later and wired by the game scene.

    // The progress to and from one file (see ProgressTransfer.h for the folders).
    vx::Button* exportButton = MakeButton(content, {.name = "btn_export",
                                                    .sprite = "btn_purple",
                                                    .anchor = Top,
                                                    .pos = {-225, 6 * kRowStep + 348},
                                                    .size = {420, kButtonHeight},
                                                    .captionKey = "settings_export",
                                                    .icon = "icon_export",
                                                    .captionSize = kBody});
    OnClick(exportButton, [] { ProgressTransfer::ExportFromSettings(); });
    vx::Button* importButton = MakeButton(content, {.name = "btn_import",
                                                    .sprite = "btn_purple",
                                                    .anchor = Top,
                                                    .pos = {225, 6 * kRowStep + 348},
                                                    .size = {420, kButtonHeight},
                                                    .captionKey = "settings_import",
                                                    .icon = "icon_import",
                                                    .captionSize = kBody});
    OnClick(importButton, [] { ProgressTransfer::ImportFromSettings(); });

    // The bonuses tab: the navigator's Bonuses entry.
    vx::GameObject* bonuses = Page(body, "Bonuses", "title_bonuses");
    SetBackground(bonuses, "bg_bonuses", "particle_gem", 0.8f);
    vx::GameObject* bonusContent = Fill(bonuses, "BonusesContent", 0, 200, 0, 0);
    made.bonusButtons = BuildBonusList(bonusContent);
    // Switched off only after its list is built; from then on one page at a time is meant to show.
    bonuses->SetActive(false);
    made.bonusesPage = bonuses;

    // Each tab switches its own group on and the other one off.
    page->Add<ViewSetter>()->panels = {content, markSettings};
    // The marks are children of the body, not of the pages, so switching a page off would not hide
    // its mark. That is why each group lists the mark next to the content.
    bonuses->Add<ViewSetter>()->panels = {bonusContent, markBonuses};
    // The same group as the settings page's ViewSetter has, given to the caller as the one that is
    // on at the start.
    made.startGroup = {content, markSettings};

    // The component lives on the panel, above both pages, so it stays active whichever page is
    // off. Both pages must be set before a tab is tapped.
    SettingsTabs* tabs = made.tabs = panel->Add<SettingsTabs>();
    tabs->settingsPage = page;
    tabs->bonusesPage = bonuses;
    OnClick(tabSettings, [tabs] { tabs->ShowSettingsTab(); });
    OnClick(tabBonuses, [tabs] { tabs->ShowBonusesTab(); });
    return made;
}

}  // namespace screens
