/*
 * Checks that refreshResource copies the player's coins or gems into its text at the moment its
 * object is activated, and not in between. The amounts are reached through the GameManager, whose
 * player is set in the scene callback. The readout starts inactive, so the test chooses when the
 * copy happens. Two flags select the amount, and the info log tells which flags were off.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Player.h"
#include "core/refreshResource.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreTestSupport.h"

namespace {

TEST(refreshResource, ShowsThePlainWalletEachTimeItsObjectIsActivated) {
    struct Case {
        bool coin, gem;
        const char* shown;
        std::vector<std::string> infos;
    };
    // A flag that is off logs its own word, kek for coin and lol for gem. Coin is handled first,
    // which gives both the order in the last row and the gems ending up on top.
    const Case cases[] = {
        {true, false, "123456", {"lol"}},
        {false, true, "42", {"kek"}},
        {true, true, "42", {}},  // the gems overwrite the coins
        {false, false, "authored", {"kek", "lol"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("coin ") + (c.coin ? "on" : "off") + ", gem " + (c.gem ? "on" : "off"));
        vx::TestServices services;
        Player* player = nullptr;
        vx::GameObject* readout = nullptr;
        vx::Text* text = nullptr;
        vx::Engine engine([&](vx::Scene& s) {
            vx::GameObject* hub = s.Create("GameManager");
            player = hub->Add<Player>();
            player->coins = 123456;
            player->gems = 42;
            hub->Add<GameManager>()->player = player;
            readout = s.Create("Readout");
            // Switched off before its components are added, so Load and the first frame leave the
            // authored text alone.
            readout->SetActive(false);
            text = readout->Add<vx::Text>();
            text->text = "authored";
            auto* r = readout->Add<refreshResource>();
            r->coin = c.coin;
            r->gem = c.gem;
        });
        engine.Load();
        engine.Frame(coretest::kFrame);
        EXPECT_EQ(text->text, "authored");  // nothing while inactive
        readout->SetActive(true);
        EXPECT_EQ(text->text, c.shown);
        // Compared before the second activation below, which would run the component again.
        EXPECT_EQ(services.log.Infos(), c.infos);
        EXPECT_TRUE(services.log.Errors().empty());

        // The readout does not follow the wallet until it is activated again.
        player->coins = 7;
        // Both amounts change, so a text that followed the wallet would be noticed with either
        // flag.
        player->gems = 8;
        EXPECT_EQ(text->text, c.shown);
        readout->SetActive(false);
        readout->SetActive(true);
        // Gem is tested first because it overwrites coin: with both flags on, the text must be 8
        // and not 7.
        if (c.gem)
            EXPECT_EQ(text->text, "8");
        else if (c.coin)
            EXPECT_EQ(text->text, "7");
        else
            EXPECT_EQ(text->text, "authored");
    }
}

// Here the readout is active from the start, so Load alone triggers it. The coin lookup fails with
// one error and leaves the text, and the gem step still runs, as its lol shows.
TEST(refreshResource, WithoutAGameManagerItLogsAndKeepsItsText) {
    vx::TestServices services;
    vx::Text* text = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        vx::GameObject* readout = s.Create("Readout");
        text = readout->Add<vx::Text>();
        text->text = "authored";
        readout->Add<refreshResource>()->coin = true;
    });
    engine.Load();
    EXPECT_EQ(text->text, "authored");
    EXPECT_EQ(services.log.Errors().size(), 1u);
    EXPECT_EQ(services.log.Infos(), std::vector<std::string>{"lol"});
}

}  // namespace
