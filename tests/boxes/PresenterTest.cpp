// The four presenters (texts, sounds, credits), the power-point chooser with its way out, and the
// overlays and debug drops used outside an opening.
#include <gtest/gtest.h>

#include "boxes/dropItem.h"
#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using boxtest::MakeBox;
using Price = BoxScriptableObjects::PriceTypes;
using Rarity = SkirmersScriptableObjects::rarity;

// Six skirmers and one coin box behind the presenters. Skirmer 0 is owned from the start, skirmer
// 1 is the only Legendary and skirmer 3 the only Chromatic, so the names, counts and sprites
// expected below depend on this order. The wallet begins at 1000 coins and 100 gems, which is
// where totals such as 1025 and 107 come from.
struct PresenterTest : ::testing::Test {
    BoxServices services;
    BoxWorld world;
    void SetUp() override {
        world.definitions = {MakeBox("chest", Price::Coin, 100, 0, 0, 0, 0, 0, 0, 0, 0)};
        world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Legendary, Rarity::Epic,
                                                Rarity::Chromatic, Rarity::Common, Rarity::Epic});
        // Set apart from plain white, so the Legendary's tinted panel can be told from the
        // Chromatic's, which is expected to be {1, 1, 1, 1}.
        world.skirmers[1].color_rarity = {1, 196 / 255.f, 0, 1};
        world.Load();
    }
    vx::Text* Text(vx::GameObject* obj) { return obj->Get<vx::Text>(); }
};

TEST_F(PresenterTest, CoinsAndGemsAreShownCreditedAndHeard) {
    world.coin->coinDropGenerator(25);
    EXPECT_EQ(world.player->coins, 1025);
    EXPECT_EQ(world.coin->coin_value_text->text, "X 25");
    EXPECT_EQ(world.gm->coinValue->text, "1025");
    EXPECT_TRUE(world.coin->coin_obj->activeSelf());
    EXPECT_EQ(services.audio.PlayCount("CoinsSound"), 1);

    world.gem->gemDropGenerator(7);
    EXPECT_EQ(world.player->gems, 107);
    EXPECT_EQ(world.gem->gem_value_text->text, "X 7");
    EXPECT_EQ(world.gm->gemValue->text, "107");
    EXPECT_TRUE(world.gem->gem_obj->activeSelf());
    EXPECT_EQ(services.audio.PlayCount("GemsSound"), 1);

    // Five below the limit, so a credit of 25 would pass it by 20; a sum that wrapped would leave
    // the player with a negative balance.
    world.player->coins = INT32_MAX - 5;
    world.coin->coinDropGenerator(25);
    EXPECT_EQ(world.player->coins, INT32_MAX) << "held at the limit, never wrapped round";
}

// The expected texts rest on a need of 20 points. 0 + 19 stays one short and leaves the slider
// interactable, 19 + 1 reaches the need and turns it off, and 20 + 10 shows that points go on
// adding up past the need, as 30/20.
TEST_F(PresenterTest, PowerPointsFillTheViewAndTheSkirmersTile) {
    world.Own({2});
    Skirmer& s = world.inv->SkirmersList[2];
    struct Case {
        int points, add;
        const char* progress;
        bool interactable;
    } cases[] = {{0, 19, "19/20", true}, {19, 1, "20/20", false}, {20, 10, "30/20", false}};
    for (const Case& c : cases) {
        s.Points = c.points;
        world.pp->powerPointsDropGenerator(c.add, &s);
        EXPECT_EQ(s.Points, c.points + c.add);
        EXPECT_EQ(world.pp->powerPoint_value_Text->text, std::to_string(c.add));
        EXPECT_EQ(world.pp->powerPoints_numText->text, c.progress);
        EXPECT_EQ(world.pp->powerPoints_slider->interactable, c.interactable) << c.progress;
        EXPECT_FLOAT_EQ(world.pp->powerPoints_slider->maxValue, 20.f);
        EXPECT_EQ(s.skirmerSlot->Text_powerpoint->text, c.progress) << "the inventory tile follows";
    }
    EXPECT_EQ(world.pp->Skirmer_awatar->sprite, "s2_face");
    EXPECT_EQ(Text(world.pp->skirmer_nameText->gameObject())->text, "Name2");
    EXPECT_TRUE(world.pp->powerPoint_obj->activeSelf());
    EXPECT_EQ(services.audio.PlayCount("PowerPointsSound"), 3);

    world.pp->powerPointsDropGenerator(5, nullptr);  // no receiver: nothing shown or credited
    EXPECT_EQ(services.audio.PlayCount("PowerPointsSound"), 3);
}

TEST_F(PresenterTest, ANewSkirmerIsUnlockedWithItsRarityLookAndCount) {
    // The call takes the index as well as the record, and the two have to name the same skirmer;
    // the mismatched pair 2 and 4 near the end must leave both locked.
    world.ns->newSkirmerDropGenerator(1, &world.inv->SkirmersList[1]);
    const Skirmer& s = world.inv->SkirmersList[1];
    EXPECT_TRUE(s.Unlocked);
    EXPECT_EQ(std::count(world.inv->LockedPrefab.begin(), world.inv->LockedPrefab.end(), 1), 0);
    EXPECT_EQ(world.inv->UnlockedPrefab.back(), 1);
    EXPECT_EQ(world.ns->newSkirmer_bg->sprite, "reveal_legendary");
    EXPECT_EQ(world.ns->newSkirmer_body->sprite, "s1_body");
    // The Legendary gets the white panel tinted with its definition's colour. The Chromatic shown
    // after it on the same image has a sprite of its own, so the tint left behind has to go back
    // to white.
    EXPECT_EQ(world.ns->rarityPan_Img->sprite, "white_panel");
    EXPECT_EQ(world.ns->rarityPan_Img->color, s.skirmer->color_rarity);
    vx::Text* count = Text(world.ns->rarity_count->gameObject());
    // Skirmer 1 is the only Legendary, so the text would read 0/1 if it were composed before the
    // unlock.
    EXPECT_EQ(count->text, "Legendary: 1/1 skirmers") << "the new skirmer counts as owned";
    EXPECT_EQ(count->color, s.skirmer->color_rarity);
    EXPECT_EQ(Text(world.ns->newSkirmerName_Text->gameObject())->text, "Name1");
    EXPECT_EQ(Text(world.ns->skirmerInfo_Text->gameObject())->text, "About1");
    EXPECT_EQ(Text(world.ns->fighter_type->gameObject())->text, "Tank");
    EXPECT_EQ(services.audio.PlayCount("NewSkirmerSound"), 1);

    world.ns->newSkirmerDropGenerator(3, &world.inv->SkirmersList[3]);
    EXPECT_EQ(world.ns->newSkirmer_bg->sprite, "reveal_chromatic");
    EXPECT_EQ(world.ns->rarityPan_Img->sprite, "rarity_chromatic");
    EXPECT_EQ(world.ns->rarityPan_Img->color, (vx::Color{1, 1, 1, 1}));

    // A skirmer owned already, or a record that is not at the index given, unlocks nothing.
    world.ns->newSkirmerDropGenerator(1, &world.inv->SkirmersList[1]);
    world.ns->newSkirmerDropGenerator(2, &world.inv->SkirmersList[4]);
    EXPECT_EQ(services.audio.PlayCount("NewSkirmerSound"), 2);
    EXPECT_FALSE(world.inv->SkirmersList[2].Unlocked);
    EXPECT_FALSE(world.inv->SkirmersList[4].Unlocked);
}

// The tiles are expected in catalogue order, 0, 2, 4, although 4 was acquired before 2. Skirmer 2
// at level 9 is offered here, whereas the inventory's GeneratorCanDropPW leaves level 9 out of the
// random receivers.
TEST_F(PresenterTest, TheChooserListsEveryOwnedSkirmerAndAPickCreditsIt) {
    world.Own({4});
    world.Own({2}, 9);  // the highest level is listed too
    world.pp->GetPowerPoints(10);
    world.Frames(1);
    std::vector<std::string> names;
    for (vx::GameObject* tile : world.pp->GETPower_pointParent->children()) names.push_back(tile->name());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_TRUE(world.pp->GETPower_point->activeSelf());

    world.pp->GETPower_pointParent->FindChild("4")->Get<vx::Button>()->Click();
    world.Frames(1);
    EXPECT_EQ(world.inv->SkirmersList[4].Points, 10);
    EXPECT_EQ(world.inv->SkirmersList[0].Points + world.inv->SkirmersList[2].Points, 0);
    EXPECT_TRUE(world.pp->powerPoint_obj->activeSelf());
    EXPECT_FALSE(world.pp->GETPower_point->activeSelf());
    EXPECT_EQ(world.pp->GETPower_pointParent->childCount(), 0u);
}

TEST_F(PresenterTest, TheChooserWayOutClearsItSoReopeningNeverDoublesAPick) {
    world.Own({4});
    world.pp->GetPowerPoints(10);
    world.pp->CloseChooser();
    world.Frames(30);  // the window's zoom out ends
    EXPECT_FALSE(world.pp->GETPower_point->activeSelf());
    EXPECT_EQ(world.pp->GETPower_pointParent->childCount(), 0u);

    // Opened twice in one frame, then closed by the back key: still one listener a tile.
    world.pp->GetPowerPoints(10);
    world.pp->GetPowerPoints(10);
    world.Frames(1);
    // Skirmers 0 and 4, one tile each. The second opening has to drop the tiles of the first: with
    // two listeners on a tile the click below would credit 20 instead of 10.
    ASSERT_EQ(world.pp->GETPower_pointParent->childCount(), 2u);
    world.pp->GETPower_pointParent->FindChild("4")->Get<vx::Button>()->Click();
    EXPECT_EQ(world.inv->SkirmersList[4].Points, 10);

    world.pp->GetPowerPoints(5);
    // The back key goes through the engine's events instead of CloseChooser and has to leave the
    // same empty chooser behind.
    world.engine->events().Key("Escape");
    world.Frames(30);
    EXPECT_FALSE(world.pp->GETPower_point->activeSelf());
    EXPECT_EQ(world.pp->GETPower_pointParent->childCount(), 0u);
}

TEST_F(PresenterTest, OverlaysShownOutsideAnOpeningReturnToTheShownPanel) {
    vx::GameObject* obj = world.scene().Create("debug_coin", world.panels[7]);
    obj->Add<vx::Button>();
    auto* drop = obj->Add<dropItem>();
    drop->name_item = "Coin";
    drop->value = 40;
    // The active flags and panelShowAtMoment are changed together, so the navigator agrees with
    // what is on screen when the overlay opens.
    world.panels[1]->SetActive(false);
    world.panels[7]->SetActive(true);
    world.vm->panelShowAtMoment = world.panels[7];
    world.Frames(1);

    obj->Get<vx::Button>()->Click();
    EXPECT_EQ(world.player->coins, 1040);
    EXPECT_TRUE(world.coin->coin_obj->activeSelf());
    // Hidden by hand, otherwise the panel would still be active and the check after the tap would
    // pass without anything having brought it back.
    world.panels[7]->SetActive(false);
    ASSERT_TRUE(world.TapOverlay());
    EXPECT_FALSE(world.coin->coin_obj->activeSelf());
    EXPECT_TRUE(world.panels[7]->activeSelf()) << "the panel that was shown comes back";
    EXPECT_EQ(world.open->num, 0) << "no opening advanced";

    // Gem 3 takes the gems from 100 to 103 and NewSkirmer 5 unlocks the last record. Index 99 lies
    // outside the six records and "Unknown" is no drop name, so neither click may disturb those
    // results.
    struct Case {
        const char* name;
        int value;
    } cases[] = {{"Gem", 3}, {"NewSkirmer", 5}, {"NewSkirmer", 99}, {"Unknown", 1}};
    for (const Case& c : cases) {
        drop->name_item = c.name;
        drop->value = c.value;
        obj->Get<vx::Button>()->Click();
    }
    EXPECT_EQ(world.player->gems, 103);
    EXPECT_TRUE(world.inv->SkirmersList[5].Unlocked);

    // While an opening runs the debug drops wait.
    world.boxes.front()->BuyBox();
    drop->name_item = "Coin";
    obj->Get<vx::Button>()->Click();
    EXPECT_TRUE(world.open->boxOpeningBool);
    // The box costs 100, so 1040 falls to 940; a debug drop let through would leave 980.
    EXPECT_EQ(world.player->coins, 1040 - 100);
}

}  // namespace
