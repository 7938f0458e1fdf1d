// What one tile shows for its skirmer.
#include <gtest/gtest.h>

#include "tests/characters/CharactersTestSupport.h"

namespace {

using chartest::CollectionTest;
using chartest::Def;
using chartest::Rarity;

using SkirmerSlotTest = CollectionTest;

// Gold gets no progress and stays locked. Its pictures and name are still filled in, and the null
// panelMax_lvl shows that the set-up of the level and progress parts did not run.
TEST_F(SkirmerSlotTest, ALockedTileShowsPicturesAndNameAndNothingElse) {
    game.defs = {Def("Starter", Rarity::Common), Def("Gold", Rarity::Legendary)};
    GameMultiLang::Fields["Gold"] = "Golden One";
    Run();
    // The record owns its tile through a smart pointer; the test only borrows the raw one.
    vx::GameObject* tile = game.Rec(1).prefab_inInventory.get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->name(), "Gold");
    EXPECT_EQ(tile->FindChild("background")->Get<vx::Image>()->sprite, "Gold_bg");
    EXPECT_EQ(tile->FindChild("portrait")->Get<vx::Image>()->sprite, "Gold_face");
    EXPECT_EQ(tile->FindChild("name")->Get<vx::Text>()->text, "Golden One");
    EXPECT_EQ(game.Slot(1)->panelMax_lvl, nullptr) << "a locked tile is not initialised";
}

// Unlocked tiles by points, need and level: the progress text, the slider and which of the overlay
// (child 3) and the bottom bar (child 5) shows.
TEST_F(SkirmerSlotTest, AnUnlockedTileShowsLevelAndProgress) {
    struct Case {
        int level, points, need;
        const char* progress;
        bool interactive, maxShown;
    };
    // The slider is interactable while points are below the need and stops being so once they
    // reach it: 19 of 20 is, 20 of 20 is not. Only level 9 shows the overlay, and its progress
    // text is filled in all the same.
    const Case cases[] = {
        {1, 19, 20, "19/20", true, false},    {1, 20, 20, "20/20", false, false},
        {4, 130, 60, "130/60", false, false}, {8, 0, 100, "0/100", true, false},
        {9, 12, 180, "12/180", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress + std::string(" at level ") + std::to_string(c.level));
        game.defs = {Def("Starter", Rarity::Common)};
        game.progress = [c](std::vector<Skirmer>& list) {
            list[0].Power_lvl = c.level;
            list[0].Points = c.points;
            list[0].Need_points = c.need;
        };
        Run();
        SkirmerSlot* slot = game.Slot(0);
        vx::GameObject* tile = slot->gameObject();
        // The overlay and the bottom bar are found by their position among the tile's children, so
        // inserting or reordering children in the tile breaks this.
        EXPECT_EQ(slot->panelMax_lvl, tile->child(3));
        EXPECT_EQ(slot->panel_Bottom, tile->child(5));
        EXPECT_EQ(slot->Text_powerpoint->text, c.progress);
        EXPECT_EQ(slot->Slider_powerpoint->maxValue, static_cast<float>(c.need));
        // The slider stops at the need while the text keeps the true count: 130 points of 60 read
        // "130/60" with the slider at 60.
        EXPECT_EQ(slot->Slider_powerpoint->value(), static_cast<float>(std::min(c.points, c.need)));
        EXPECT_EQ(slot->Slider_powerpoint->interactable, c.interactive);
        EXPECT_EQ(tile->FindChild("level")->Get<vx::Text>()->text,
                  "<size=20><color=#D2D2D2>Lvl</color></size> <size=25><color=white>" +
                      std::to_string(c.level) + "</color></size>");
        EXPECT_EQ(tile->child(3)->activeSelf(), c.maxShown);
        EXPECT_EQ(tile->child(5)->activeSelf(), !c.maxShown);
    }
}

}  // namespace
