// Buying a box: the price test and charge in each currency, both shortage toasts, the VexaBox's advert
// request (and its --debug stand-in), the roll handed to the opening with its analytics event.
#include <gtest/gtest.h>

#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using boxtest::MakeBox;
using Price = BoxScriptableObjects::PriceTypes;
using Rarity = SkirmersScriptableObjects::rarity;

// One box for each currency, with balances left to the tests. SetUp does not call Load, because
// coins, gems and withAds have to be set before it. `services` is declared before `world`, so it
// is built first and destroyed last.
struct BuyTest : ::testing::Test {
    BoxServices services;
    BoxWorld world;
    void SetUp() override {
        // The price of 999 on the VexaBox is below the 1000 coins a world starts with, so a charge
        // made by mistake would show in the coin balance.
        world.definitions = {MakeBox("coin_box", Price::Coin, 500, 100, 1, 0, 0, 0, 0, 0, 0),
                             MakeBox("gem_box", Price::Gem, 40, 0, 0, 0, 0, 0, 0, 100, 2),
                             MakeBox("VexaBox", Price::VexaBox, 999, 0, 0, 0, 0, 0, 0, 0, 0)};
        world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Rare, Rarity::Epic});
    }
};

TEST_F(BuyTest, AnExactBalanceBuysTheBoxAndLeavesNothing) {
    world.coins = 500;
    world.gems = 40;
    world.Load();
    world.BoxNamed("coin_box")->BuyBox();
    EXPECT_EQ(world.player->coins, 0);
    EXPECT_TRUE(world.open->boxOpeningBool);
    EXPECT_EQ(world.open->box, world.BoxNamed("coin_box"));
    EXPECT_EQ(world.BoxNamed("coin_box")->click_string, (std::vector<std::string>{"Box", "Coin"}));
    // The first opening has to be closed before the next purchase, since BuyBox does nothing while
    // one runs. Closing also empties the box's list.
    ASSERT_TRUE(world.TapToClose());
    EXPECT_TRUE(world.BoxNamed("coin_box")->click_string.empty());

    world.BoxNamed("gem_box")->BuyBox();
    EXPECT_EQ(world.player->gems, 0);
    EXPECT_EQ(world.BoxNamed("gem_box")->bonusCount, 2);
    EXPECT_EQ(services.services.analytics.events(), (std::vector<std::string>{"coin_box", "gem_box"}));
}

// Each balance is one below the price, 499 for 500 and 39 for 40, while the other currency is
// plentiful, so a test of the wrong balance would let the purchase through.
TEST_F(BuyTest, AShortBalancePopsItsToastAndChangesNothing) {
    struct Case {
        const char* box;
        int coins, gems;
        const char* toast;
    } cases[] = {{"coin_box", 499, 1000, "Not enough coins!"}, {"gem_box", 100000, 39, "Not enough gems"}};
    for (const Case& c : cases) {
        world.coins = c.coins;
        world.gems = c.gems;
        // Load comes after the new balances in each pass, because it is what carries them to the
        // player.
        world.Load();
        world.BoxNamed(c.box)->BuyBox();
        EXPECT_EQ(world.toastText->text, c.toast) << c.box;
        EXPECT_EQ(world.player->coins, c.coins);
        EXPECT_EQ(world.player->gems, c.gems);
        EXPECT_FALSE(world.open->boxOpeningBool);
        EXPECT_TRUE(world.BoxNamed(c.box)->click_string.empty());
        EXPECT_EQ(services.audio.PlayCount("BoxSound"), 0);
    }
    EXPECT_TRUE(services.services.analytics.events().empty());
}

// BuyBox only leaves a request with the advert manager, holding the box to open; the opening
// itself has not begun when it returns.
TEST_F(BuyTest, AVexaBoxAsksTheAdvertManagerAndChargesNothing) {
    world.Load();
    Box* vexa = world.BoxNamed("VexaBox");
    vexa->BuyBox();
    EXPECT_EQ(world.ads->RewardedName, "VexaBox");
    EXPECT_EQ(world.ads->Value, 0);
    EXPECT_EQ(world.ads->box, vexa);
    EXPECT_FALSE(world.open->boxOpeningBool);
    EXPECT_EQ(world.player->coins, 1000);
    EXPECT_EQ(world.player->gems, 100);
}

TEST_F(BuyTest, WithoutAdvertsAVexaBoxSaysSoAndTheDebugStandInOpensItFree) {
    world.withAds = false;
    world.Load();
    Box* vexa = world.BoxNamed("VexaBox");
    vexa->BuyBox();
    EXPECT_EQ(world.toastText->text, "Adverts are not available yet");
    EXPECT_FALSE(world.open->boxOpeningBool);

    // A copy of the installed services with only the debug flag changed. It is declared before
    // `installed`, so it outlives it, and the event checked at the end still reaches the fixture's
    // analytics.
    vx::Services debug = vx::Svc();
    debug.debug = true;
    vx::ScopedServices installed(debug);
    vexa->BuyBox();
    EXPECT_TRUE(world.open->boxOpeningBool);
    // The "Box" entry and the one drop that was picked.
    EXPECT_EQ(vexa->click_string.size(), 2u);
    EXPECT_EQ(vexa->itemsCount, 2);
    EXPECT_EQ(vexa->bonusCount, 0);
    EXPECT_EQ(world.player->coins, 1000);
    EXPECT_EQ(world.player->gems, 100);
    EXPECT_EQ(services.services.analytics.events(), (std::vector<std::string>{"VexaBox"}));
}

TEST_F(BuyTest, ABoxIsNeverChargedWhileAnotherOpeningRuns) {
    world.Load();
    world.BoxNamed("coin_box")->BuyBox();
    ASSERT_TRUE(world.open->boxOpeningBool);
    // Both purchases could be paid for: the first left 500 coins, exactly the price, and 100 gems
    // cover 40. Only the running opening can stop them.
    world.BoxNamed("coin_box")->BuyBox();
    world.BoxNamed("gem_box")->BuyBox();
    EXPECT_EQ(world.player->coins, 500);
    EXPECT_EQ(world.player->gems, 100);
    EXPECT_EQ(world.BoxNamed("coin_box")->click_string.size(), 2u);
}

}  // namespace
