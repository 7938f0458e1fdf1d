#include "screens/SkirmerInfo.h"

#include "characters/LevelUpMoment.h"
#include "characters/SkirmerInfoClosed.h"
#include "characters/Skirmer_infoPanRefresher.h"
#include "core/TextTranslator.h"
#include "platform/ui/ParticleSystem.h"
#include "screens/Kit.h"
#include "screens/Screen.h"

using namespace kit;

namespace screens {

namespace {

// A caption filled in by the panel manager (the key is left empty: it is not a fixed text).
TextTranslator* Field(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos,
                      vx::Vec2 size, float fontSize, bool bold = true, vx::Color color = kWhite,
                      vx::HAlign align = vx::HAlign::Left) {
    vx::GameObject* obj = Place(parent, name, anchor, pos, size);
    Caption(obj, "", fontSize, bold, color, align);
    return obj->Add<TextTranslator>();
}

// One rating: its caption and five blocks, each a lit block over its dark socket.
void RatingRow(vx::GameObject* parent, const std::string& name, const std::string& key, float y,
               std::array<vx::GameObject*, 5>& blocks) {
    vx::GameObject* row = Place(parent, name, TopLeft, {40, y}, {880, 72});
    Translated(Place(row, "caption", Left, {0, 0}, {300, 60}), key, kBody, true, kSoft, vx::HAlign::Left);
    for (int k = 0; k < 5; ++k) {
        vx::GameObject* socket =
            Place(row, "socket" + std::to_string(k), Left, {320.f + k * 112.f, 0}, {96, 64});
        Picture(socket, "block_off");
        vx::GameObject* block = Fill(socket, "block" + std::to_string(k));
        Picture(block, "block_on");
        block->SetActive(false);
        blocks[static_cast<size_t>(k)] = block;
    }
}

}  // namespace

SkirmerInfoScreen BuildSkirmerInfo(const Refs& r) {
    SkirmerInfoScreen made;
    vx::GameObject* panel = made.panel = NewPanel(r, "Skirmer_infoPanel");
    SetBackground(panel, "bg_info", "particle_dot", 1.2f);
    panel->Add<Skirmer_infoPanRefresher>();
    made.closed = panel->Add<SkirmerInfoClosed>();
    PanelChrome chrome = BuildPanelChrome(r, panel, "title_info");
    vx::GameObject* body = chrome.body;
    SkirmPanelManager::Widgets& w = made.widgets;

    // The rarity card with the skirmer standing on it.
    vx::GameObject* card = Place(body, "Panel_rarity", TopLeft, {36, 36}, {420, 600});
    w.Sprite_WhitePanelRarity = "white_panel";
    w.Panel_rarity = Picture(card, "white_panel");
    Picture(Fill(card, "shine", 12, 12, 12, 300), "white_panel", {1, 1, 1, 0.18f});
    vx::GameObject* bodyPicture = Fill(card, "Img_skirmerBody", 16, 16, 16, 16);
    w.Img_skirmerBody = Picture(bodyPicture, "");
    w.Img_skirmerBody->preserveAspect = true;
    Picture(Fill(card, "frame"), "tile_frame");

    // Name, rarity, fighter type and level beside it.
    w.Text_skirmerName = Field(body, "Text_skirmerName", TopLeft, {484, 56}, {440, 90}, kTitle);
    w.Text_skirmerRarity = Field(body, "Text_skirmerRarity", TopLeft, {484, 160}, {440, 60}, kButton)
                               ->gameObject()
                               ->Get<vx::Text>();
    w.Text_skirmerType = Field(body, "Text_skirmerType", TopLeft, {484, 236}, {440, 56}, kBody, false, kSoft);
    // The ring of light a level-up spreads from the level, under it: it grows around its centre, the
    // level's middle.
    vx::GameObject* ring = Place(body, "levelup_ring", TopLeft, {484 + 220, 320 + 55}, {420, 420});
    ring->rect().pivot = {0.5f, 0.5f};
    vx::Image* ringPicture = Picture(ring, "ring_light", {1, 1, 1, 0});
    // Its pop grows around its middle too.
    vx::GameObject* level = Place(body, "level", TopLeft, {484 + 220, 320 + 55}, {440, 110});
    level->rect().pivot = {0.5f, 0.5f};
    Picture(level, "dropdown_item");
    // Its rich-text sizes (20 and 25) are drawn twice as large.
    vx::GameObject* levelText = Place(level, "Text_powerLvl", Center, {0, -4}, {200, 44});
    levelText->rect().localScale = {2, 2, 1};
    Caption(levelText, "", 22, true);
    w.Text_powerLvl = levelText->Add<TextTranslator>();
    // The sparks a level-up sends off the level.
    vx::GameObject* sparkArea = Place(body, "levelup_sparks", TopLeft, {484 + 70, 320 + 25}, {300, 60});
    auto* sparks = sparkArea->Add<vx::ParticleSystem>();
    sparks->textureSheetSprites = {"particle_sparkle", "particle_star"};
    sparks->emissionRate = 0;
    sparks->maxParticles = 32;
    sparks->lifetimeMin = 0.3f;
    sparks->lifetimeMax = 0.45f;
    sparks->sizeMin = 22;
    sparks->sizeMax = 48;
    sparks->velocityMin = {-460, -420};
    sparks->velocityMax = {460, 240};
    sparks->spinMin = -240;
    sparks->spinMax = 240;
    sparks->startColor = {1, 0.9f, 0.45f, 1};
    sparks->fadeIn = 0.02f;
    sparks->prewarm = false;

    // The power points towards the next level: the bar, its "Points/Need" and its caption are hidden
    // together (a skirmer still to win, or one at the highest level, has no progress to show).
    vx::GameObject* progress = Place(body, "Slider_powerpoint", TopLeft, {484, 456}, {440, 136});
    Picture(Place(progress, "icon", TopLeft, {0, 4}, {84, 84}), "icon_powerpoint");
    vx::GameObject* bar = Place(progress, "bar", TopLeft, {96, 14}, {344, 64});
    Picture(bar, "slider_bg");
    vx::GameObject* fill = Fill(bar, "fill", 5, 5, 5, 5);
    Picture(fill, "slider_fill");
    auto* slider = progress->Add<vx::Slider>();
    slider->fill = fill;
    slider->disabledFillColor = kGold;  // full: ready to level up
    w.Slider_powerpoint = slider;
    w.text_pwNeeds = Caption(Fill(bar, "text_pwNeeds"), "", kBody, true);
    Translated(Place(progress, "caption", TopLeft, {96, 90}, {344, 40}), "info_power_points", kSmall, false,
               kSoft, vx::HAlign::Left);

    // The ratings.
    RatingRow(body, "Offense_blocks", "stat_offence", 676, w.Offense_blocks);
    RatingRow(body, "Defense_blocks", "stat_defence", 760, w.Defense_blocks);
    RatingRow(body, "Utility_blocks", "stat_utility", 844, w.Utility_blocks);

    // The description.
    vx::GameObject* about = Place(body, "about", TopLeft, {36, 940}, {888, 220});
    Picture(about, "white_panel", {0.05f, 0.04f, 0.16f, 0.45f});
    vx::GameObject* info = Fill(about, "Text_skirmerInfo", 28, 18, 28, 18);
    Caption(info, "", kBody, false, kWhite, vx::HAlign::Left);
    info->Get<vx::Text>()->vAlign = vx::VAlign::Top;
    w.Text_skirmerInfo = info->Add<TextTranslator>();

    // The upgrade: its price in coins on the button.
    made.upgrade = MakeButton(body, {.name = "Upgrade_button",
                                     .sprite = "btn_green",
                                     .anchor = Bottom,
                                     .pos = {0, -28},
                                     .size = {600, 150},
                                     .captionKey = "info_upgrade",
                                     .icon = "icon_powerpoint"});
    vx::GameObject* upgradeObj = made.upgrade->gameObject();
    w.Upgrade_button = upgradeObj;
    vx::GameObject* caption = upgradeObj->FindChild("caption");
    caption->rect().Stretch(130, 8, 250, 8);
    caption->rect().anchoredPosition.y -= 9;
    vx::GameObject* price = Place(upgradeObj, "price", Right, {-24, -9}, {220, 96});
    Picture(price, "counter_bg");
    Picture(Place(price, "icon", Left, {-4, 0}, {96, 96}), "icon_coin");
    w.Text_upgradePrice = Caption(Fill(price, "Text_upgradePrice", 88, 10, 16, 12), "", kButton, true);
    w.Sprite_upgradeReady = "btn_green";
    w.Sprite_upgradeNotReady = "btn_grey";

    // For a skirmer still to win: where it comes from.
    vx::GameObject* hint = w.PaPanel_unlockSkirmerFromBoxes =
        Place(body, "PaPanel_unlockSkirmerFromBoxes", Bottom, {0, -28}, {840, 150});
    Picture(hint, "white_panel", {0.05f, 0.04f, 0.16f, 0.55f});
    Picture(Place(hint, "icon_lock", Left, {28, 0}, {96, 96}), "icon_lock");
    vx::GameObject* hintText = Fill(hint, "text", 148, 16, 28, 16);
    Translated(hintText, "info_locked_hint", kBody, true, kWhite, vx::HAlign::Left);
    hint->SetActive(false);

    // The level-up moment plays over the level, the bar, the ring and the sparks.
    auto* moment = panel->Add<LevelUpMoment>();
    moment->level = level;
    moment->bar = slider;
    moment->ring = ringPicture;
    moment->sparks = sparks;
    w.LevelUp = moment;
    return made;
}

}  // namespace screens
