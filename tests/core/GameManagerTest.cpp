/*
 * Checks how GameManager formats amounts, publishes itself, fills the top bar, closes the side
 * menu, and asks for a reset or a quit. Most tests hand ManagerScene::Build to an engine, which
 * runs it on Load and again on a reload, so the pointers in the scene struct are usable only after
 * Load. Start-up faults are logged during Load, while the top bar is filled on the first frame. A
 * reload is only a request until the next frame carries it out. The fixture shares its test
 * services and scene struct with each test body and clears the application's requests around it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "shell/menuAnim.h"
#include "shell/menu_btn.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::RecordedWrites;
using coretest::RecordingStore;

TEST(FormatNumber, CompactAmountsForTheTopBar) {
    struct Case {
        int amount;
        const char* shown;
    };
    // Amounts below 10000 are shown in full. From there to 99999 one decimal is rounded and a zero
    // decimal is dropped: 10049 gives 10K, 10050 gives 10.1K and 99950 gives 100K. From 100000 the
    // thousands are cut, not rounded, so 999999 stays 999K. The same two steps repeat with KK from
    // ten million. Negative amounts stay plain, down to INT_MIN, whose positive counterpart
    // doesn't fit an int.
    const Case cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "10K"},
        {10049, "10K"},
        {10050, "10.1K"},
        {12345, "12.3K"},
        {99949, "99.9K"},
        {99950, "100K"},
        {99999, "100K"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1000K"},
        {9999999, "9999K"},
        {10000000, "10KK"},
        {12345678, "12.3KK"},
        {99999999, "100KK"},
        {2147483647, "2147KK"},
        {-5, "-5"},
        {-250000, "-250000"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::FormatNumber(c.amount), c.shown) << c.amount;
}

// A game manager with its wallet, top bar and name text.
struct ManagerScene {
    // The scene owns these objects. Each Build sets the pointers anew, so after a reload they
    // refer to the new scene and a copy taken earlier must not be used.
    GameManager* manager = nullptr;
    Player* player = nullptr;
    menu_btn* menuButton = nullptr;
    vx::Text* coinValue = nullptr;
    vx::Text* gemValue = nullptr;
    vx::Text* name = nullptr;
    // Counts the runs of Build, which lets a test tell a real reload from a mere request.
    int builds = 0;

    void Build(vx::Scene& s) {
        ++builds;
        vx::GameObject* root = s.Create("Canvas");
        vx::GameObject* wallet = s.Create("Player", root);
        player = wallet->Add<Player>();
        player->PlayerName = "Mira";
        // 12345 needs shortening and the 7 gems don't, so the two texts show both ways an amount
        // is drawn.
        player->coins = 12345;
        player->gems = 7;
        coinValue = s.Create("coinValue", root)->Add<vx::Text>();
        gemValue = s.Create("gemValue", root)->Add<vx::Text>();
        name = s.Create("PlayerName_text", root)->Add<vx::Text>();
        menuButton = s.Create("Menu_btn", root)->Add<menu_btn>();
        manager = s.Create("GameManager", root)->Add<GameManager>();
        // The references are wired by hand before the first frame. Tests override single ones
        // after Build, still inside the engine's builder, to act out a scene with a piece left
        // out.
        manager->player = player;
        manager->coinValue = coinValue;
        manager->gemValue = gemValue;
        manager->PlayerName_text = name;
        manager->Menu_btn = menuButton;
    }
};

class GameManagerTest : public ::testing::Test {
protected:
    // The requests belong to the application and not to a test, so a quit or reload left standing
    // would leak into the next one.
    void SetUp() override { vx::Application::ClearRequests(); }
    void TearDown() override { vx::Application::ClearRequests(); }
    vx::TestServices services;
    ManagerScene built;
};

TEST_F(GameManagerTest, PublishesItselfAndShowsWalletAndNameOnItsFirstFrame) {
    vx::Engine engine([this](vx::Scene& s) { built.Build(s); });
    engine.Load();
    EXPECT_EQ(GameManager::SGameManager, built.manager);
    EXPECT_EQ(built.coinValue->text, "");  // first frame not run yet
    engine.Frame(coretest::kFrame);
    EXPECT_EQ(built.coinValue->text, "12.3K");
    EXPECT_EQ(built.gemValue->text, "7");
    EXPECT_EQ(built.name->text, "Mira");

    built.player->gems = 100000;
    // The refresh writes the text at once, with no frame in between.
    built.manager->RefreshGameValue();
    EXPECT_EQ(built.gemValue->text, "100K");

    engine.Shutdown();
    // The global must not outlive the manager it points to.
    EXPECT_EQ(GameManager::SGameManager, nullptr);
}

TEST_F(GameManagerTest, TheLastManagerCreatedWinsAndAnOlderOneLeavesItAlone) {
    GameManager* second = nullptr;
    vx::GameObject* firstObject = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        built.Build(s);
        firstObject = built.manager->gameObject();
        second = s.Create("SecondManager")->Add<GameManager>();
    });
    engine.Load();
    EXPECT_EQ(GameManager::SGameManager, second);
    // The older manager goes while the global points to the newer one. It may clear the global
    // only if that still holds itself, or the scene would lose its live manager.
    engine.scene().Destroy(firstObject);
    engine.Frame(coretest::kFrame);
    EXPECT_EQ(GameManager::SGameManager, second);
    engine.Shutdown();
    EXPECT_EQ(GameManager::SGameManager, nullptr);
}

TEST_F(GameManagerTest, ResetDeletesTheSaveRecordThenReloadsWritingNothingElse) {
    // The recording store has to be installed before the engine loads. The two values below are
    // put straight into the inner store, so they leave no line among the writes.
    RecordedWrites recorded(services);
    RecordingStore& store = recorded.store;
    services.store.SetString("Save", "{\"coins_Data\":5}");
    services.store.SetString("_language", "ru");

    vx::Engine engine([this](vx::Scene& s) { built.Build(s); });
    engine.Load();
    engine.Frame(coretest::kFrame);
    // Drops whatever loading and the first frame wrote, so that the lines compared below come from
    // the reset alone.
    store.writes.clear();

    built.manager->ResetGame();
    EXPECT_EQ(store.writes, std::vector<std::string>{"delete Save"});
    EXPECT_FALSE(services.store.HasKey("Save"));
    // The reset removes the save record only; the chosen language survives it.
    EXPECT_EQ(services.store.GetString("_language"), "ru");
    EXPECT_TRUE(vx::Application::reloadRequested());

    // This frame carries out the reload. The first Load counts as well, hence 2, and the list
    // still holding one line shows that the fresh start wrote nothing.
    engine.Frame(coretest::kFrame);
    EXPECT_EQ(engine.loads(), 2);
    EXPECT_EQ(built.builds, 2);
    EXPECT_EQ(store.writes, std::vector<std::string>{"delete Save"});
}

TEST_F(GameManagerTest, QuitAsksTheApplicationToEnd) {
    vx::Engine engine([this](vx::Scene& s) { built.Build(s); });
    engine.Load();
    // Quitting only raises a flag, so the test process goes on and TearDown clears it.
    built.manager->QuitGame();
    EXPECT_TRUE(vx::Application::quitRequested());
}

TEST_F(GameManagerTest, MenuCloseResetsTheButtonAndSlidesTheSideMenuOut) {
    vx::GameObject* sideMenu = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        built.Build(s);
        sideMenu = s.Create("SideMenu");
        s.Create("Shade", sideMenu)->Add<vx::Image>();
        for (const char* name : {"Shop", "Inventory", "Settings"}) s.Create(name, sideMenu);
        sideMenu->Add<menuAnim>();
        // The position matters: the manager takes the side menu from panels[2], and the other two
        // entries only fill the places before it.
        built.manager->panels = {s.Create("Main_menu"), s.Create("Shop"), sideMenu};
    });
    engine.Load();
    coretest::RunSeconds(engine, 1.0);  // the slide-in ends
    built.menuButton->a = 1;
    built.manager->menuBtn();
    EXPECT_EQ(built.menuButton->a, 0);
    coretest::RunSeconds(engine, 0.5);
    EXPECT_FALSE(sideMenu->activeSelf());  // the closing slide hides it at its end
    EXPECT_TRUE(services.log.Errors().empty());
}

TEST_F(GameManagerTest, AWiredMenuButtonWithoutASideMenuIsNamedOnceAndTheCloseIsSafe) {
    vx::Engine engine([this](vx::Scene& s) {
        built.Build(s);
        built.manager->panels = {nullptr, nullptr};  // too short: entry 2 is missing
    });
    engine.Load();
    // The fault is logged during Load, before anyone presses the button.
    ASSERT_EQ(services.log.Errors().size(), 1u);
    EXPECT_TRUE(services.log.Contains("no side menu with its menuAnim in panels[2]"));
    built.menuButton->a = 1;
    // The button is reset even though there is no menu to slide out. The second call, with no
    // button either, must also do nothing harmful and log nothing new.
    built.manager->menuBtn();
    EXPECT_EQ(built.menuButton->a, 0);
    built.manager->Menu_btn = nullptr;
    built.manager->menuBtn();
    EXPECT_EQ(services.log.Errors().size(), 1u);
}

TEST_F(GameManagerTest, WithoutAMenuButtonNoSideMenuIsAskedFor) {
    vx::Engine engine([this](vx::Scene& s) {
        built.Build(s);
        // Build leaves panels empty, which would be a fault with a button wired. Without one the
        // manager has no use for the side menu and stays silent.
        built.manager->Menu_btn = nullptr;
    });
    engine.Load();
    // front() is evaluated only when the check fails, and then the list has an entry, so an empty
    // log is never indexed.
    EXPECT_TRUE(services.log.Errors().empty()) << services.log.Errors().front();
}

TEST_F(GameManagerTest, AMissingPlayerIsNamedOnceAndARefreshLeavesTheTopBar) {
    vx::Engine engine([this](vx::Scene& s) {
        built.Build(s);
        built.manager->player = nullptr;
        built.coinValue->text = "authored";
    });
    engine.Load();
    EXPECT_TRUE(services.log.Contains("GameManager on /Canvas/GameManager: no player"));
    // The count is stored instead of compared with 1, because this scene also has a menu button
    // without a side menu, which logs a line of its own.
    const size_t named = services.log.Errors().size();
    engine.Frame(coretest::kFrame);
    built.manager->RefreshGameValue();
    // With no wallet to read, the refresh leaves the text as it was and doesn't blank it or show
    // 0.
    EXPECT_EQ(built.coinValue->text, "authored");
    EXPECT_EQ(services.log.Errors().size(), named);
}

}  // namespace
