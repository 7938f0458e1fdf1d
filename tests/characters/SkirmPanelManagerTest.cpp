// The info panel and the level-up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/characters/CharactersTestSupport.h"

namespace {

using chartest::CollectionTest;
using chartest::Def;
using chartest::Rarity;

// Adds short names to the shared collection fixture. Each test fills game.defs and, where a record
// needs a level or points, game.progress, then calls Run to build the scene before it opens the
// panel on a record index.
class SkirmPanelManagerTest : public CollectionTest {
protected:
    void Open(int i) { game.OpenInfo(i); }
    const SkirmPanelManager::Widgets& W() { return game.panel->widgets(); }
    // Asks for activeInHierarchy, so a widget under a switched-off parent counts as hidden. The
    // tile checks below use activeSelf instead, because they test the switch of that one child.
    bool Shown(vx::GameObject* o) { return o->activeInHierarchy(); }
};

// Row L of the test table costs 100·L coins and 10·L + 20 points (row 1: 20).
TEST_F(SkirmPanelManagerTest, TheUpgradeTestsPointsFirstThenCoinsAndCarriesSurplusPointsOver) {
    // Level, points and coins are the state before the upgrade, and the After fields the state
    // behind it. The price row of the current level is what gets paid: level 1 with 25 points and
    // 1000 coins pays 20 and 100, which leaves 5 points and 900 coins. Need and price shown then
    // come from row 2, 40 and 200.
    struct Case {
        const char* name;
        int level, points, coins;
        const char* toast;  // null: the upgrade goes through
        int levelAfter, pointsAfter, needAfter, coinsAfter;
        const char* priceShown;
    };
    // The third case is short by one on both sides (39 of 40 points, 199 of 200 coins), so its
    // toast shows which test comes first. The fourth has exactly enough points and fails on coins
    // alone. A refused upgrade leaves level, points and coins as they were.
    const Case cases[] = {
        {"surplus points carry over", 1, 25, 1000, nullptr, 2, 5, 40, 900, "200"},
        {"exactly enough of both", 3, 50, 300, nullptr, 4, 0, 60, 0, "400"},
        {"short of both: the points are named", 2, 39, 199, "Not enough power points", 2, 39, 40, 199, "200"},
        {"short of coins only", 2, 40, 199, "Not enough coins", 2, 40, 40, 199, "200"},
        {"eight to nine", 8, 100, 800, nullptr, 9, 0, 110, 0, "900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.defs = {Def("Starter", Rarity::Common)};
        // Captures the case by value, so the stored function does not depend on the loop variable.
        game.progress = [c](std::vector<Skirmer>& list) {
            list[0].Power_lvl = c.level;
            list[0].Points = c.points;
            // The record holds its own need beside its level, so both are set together to keep
            // them on the same price row.
            list[0].Need_points = chartest::Prices()[static_cast<size_t>(c.level)].needPoints;
        };
        Run();
        game.player->coins = c.coins;
        Open(0);
        // Wipes what running the scene and opening the panel left behind, so the toast and sound
        // checks see only what UpgradeSkirmer does.
        game.toastText->text.clear();
        audio.Clear();
        game.panel->UpgradeSkirmer();

        const Skirmer& s = game.Rec(0);
        EXPECT_EQ(s.Power_lvl, c.levelAfter);
        EXPECT_EQ(s.Points, c.pointsAfter);
        EXPECT_EQ(s.Need_points, c.needAfter);
        EXPECT_EQ(game.player->coins, c.coinsAfter);
        EXPECT_EQ(W().Text_upgradePrice->text, c.priceShown);
        EXPECT_EQ(game.toastText->text, c.toast ? c.toast : "");
        EXPECT_EQ(audio.PlayCount("UpgradeSkirmerSound"), c.toast ? 0 : 1);
        EXPECT_GE(audio.PlayCount("ToastSound"), c.toast ? 1 : 0);
        if (!c.toast) {
            EXPECT_EQ(W().text_pwNeeds->text,
                      std::to_string(c.pointsAfter) + "/" + std::to_string(c.needAfter));
            EXPECT_EQ(game.Slot(0)->Text_powerpoint->text, W().text_pwNeeds->text)
                << "the tile follows at once";
        }
        // Level 9 is the top. Reaching it hides the panel's button and slider and swaps the tile's
        // bottom bar for its overlay, without the panel being opened again.
        const bool top = c.levelAfter == 9;
        EXPECT_EQ(Shown(W().Upgrade_button), !top);
        EXPECT_EQ(Shown(W().Slider_powerpoint->gameObject()), !top);
        EXPECT_EQ(game.Slot(0)->gameObject()->child(3)->activeSelf(), top) << "max-level overlay";
        EXPECT_EQ(game.Slot(0)->gameObject()->child(5)->activeSelf(), !top) << "bottom bar";
    }
}

// Only record 0 is given a level, so Gold stays locked. Both states hide the button and the
// slider, but the hint about unlocking from boxes belongs to the locked one alone.
TEST_F(SkirmPanelManagerTest, LockedAndTopLevelSkirmersShowNoUpgradeButEverythingElse) {
    game.defs = {Def("Starter", Rarity::Common), Def("Gold", Rarity::Epic, 0, 5, 2)};
    game.progress = [](std::vector<Skirmer>& list) { list[0].Power_lvl = 9; };
    GameMultiLang::Fields["Gold"] = "Golden One";
    GameMultiLang::Fields["d_Gold"] = "Shines.";
    Run();

    Open(1);
    EXPECT_EQ(W().Text_skirmerName->gameObject()->Get<vx::Text>()->text, "Golden One");
    EXPECT_EQ(W().Text_skirmerType->gameObject()->Get<vx::Text>()->text, "Tank");
    EXPECT_EQ(W().Text_skirmerRarity->text, "Epic");
    EXPECT_EQ(W().Text_skirmerInfo->gameObject()->Get<vx::Text>()->text, "Shines.");
    EXPECT_EQ(W().Img_skirmerBody->sprite, "Gold_body");
    EXPECT_EQ(W().text_pwNeeds->text, "0/20");
    EXPECT_FALSE(Shown(W().Upgrade_button));
    EXPECT_FALSE(Shown(W().Slider_powerpoint->gameObject()));
    EXPECT_TRUE(Shown(W().PaPanel_unlockSkirmerFromBoxes));
    // Gold's ratings are 0, 5 and 2, so 7 blocks are lit in all.
    EXPECT_EQ(game.LitCount(), 7);
    EXPECT_FALSE(game.Lit("Offense_blocks", 0)) << "a rating of 0 lights nothing";
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(game.Lit("Defense_blocks", k)) << "a rating of 5 lights the row";

    Open(0);  // closing the panel switched every block off before the next skirmer lit its own
    EXPECT_EQ(game.LitCount(), 1 + 2 + 3);
    EXPECT_FALSE(Shown(W().Upgrade_button));
    EXPECT_FALSE(Shown(W().Slider_powerpoint->gameObject()));
    EXPECT_FALSE(Shown(W().PaPanel_unlockSkirmerFromBoxes));
    game.infoPanel->SetActive(false);
    EXPECT_EQ(game.LitCount(), 0);
}

// The starter is opened first on purpose: it tints the shared panel image, and opening the
// chromatic skirmer must set that colour back to white. Otherwise the starter's tint would stay on
// the chromatic sprite.
TEST_F(SkirmPanelManagerTest, OnlyTheChromaticPanelStaysUntintedWhileItsTextTakesTheColour) {
    game.defs = {Def("Starter", Rarity::Common), Def("Prism", Rarity::Chromatic)};
    game.defs[0].color_rarity = {0.5f, 0.6f, 0.7f, 1};
    game.defs[1].color_rarity = {0.9f, 0.1f, 0.9f, 1};
    Run();
    Open(0);
    EXPECT_EQ(W().Panel_rarity->sprite, "white_panel");
    EXPECT_EQ(W().Panel_rarity->color, game.defs[0].color_rarity);
    Open(1);
    EXPECT_EQ(W().Panel_rarity->sprite, "rarity_chromatic");
    EXPECT_EQ(W().Panel_rarity->color, (vx::Color{1, 1, 1, 1}));
    EXPECT_EQ(W().Text_skirmerRarity->color, game.defs[1].color_rarity);
}

TEST_F(SkirmPanelManagerTest, OpeningPlaysOneOfTheSkirmersVoiceLinesOrNone) {
    game.defs = {Def("Starter", Rarity::Common, 1, 1, 1, {"a.ogg", "b.ogg"}), Def("Quiet", Rarity::Rare)};
    Run();
    std::set<std::string> heard;
    // The line is picked at random, so the test opens the panel often enough to hear both clips.
    // With an even pick, 20 rounds miss one of the two about once in 524288 runs.
    for (int round = 0; round < 20; ++round) {
        audio.Clear();
        Open(0);
        EXPECT_EQ(audio.PlayCount("SkirmerVoice"), 1);
        heard.insert(game.sfx->SkirmerVoice->clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a.ogg", "b.ogg"}));
    audio.Clear();
    // A skirmer without voice clips must open silently, with no pick from an empty list.
    Open(1);
    EXPECT_EQ(audio.PlayCount("SkirmerVoice"), 0);
}

}  // namespace
