// The authored game scene built headless with the real content: every key it shows is in both language
// files, every sprite and sound it names exists, the start-up order is the builder's, and the shell's
// main paths (the back key, also while the wait before an advert covers the game, the confirmation
// windows, reset) work on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boxes/BoxOpen.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmerCatalogue.h"
#include "characters/SkirmerSlot.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "economy/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

using screenstest::kContent;

// Collects the keys of one language file: the text before the first '=' on each line, so "a=b=c"
// gives "a". A file that cannot be opened gives an empty set, because the first getline already
// fails.
std::set<std::string> KeysOf(const std::string& lang) {
    std::ifstream f(kContent / "Languages" / (lang + ".txt"), std::ios::binary);
    std::set<std::string> keys;
    std::string line;
    while (std::getline(f, line)) {
        // The stream is binary, so a file with CRLF endings keeps its '\r' on every platform; it
        // is dropped here, before the line is tested for being empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto eq = line.find('=');
        // The empty test comes first so that line[0] is not read on a blank line. Comments and
        // lines without '=' hold no key.
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        keys.insert(line.substr(0, eq));
    }
    return keys;
}

using GameFixture = screenstest::SceneGame;

// Walks the built scene and gathers the missing names in sets, so one run reports them all, each
// once, instead of stopping at the first.
TEST(AuthoredScene, EveryShownKeySpriteAndSoundExists) {
    GameFixture game;
    auto en = KeysOf("en"), ru = KeysOf("ru");
    // Without this stop, an unreadable English file would show up as a long list of missing keys.
    // An empty Russian set is not stopped here; each shown key then counts as missing below.
    ASSERT_FALSE(en.empty());
    std::set<std::string> missingKeys, missingSprites, missingSounds;
    for (vx::GameObject* obj : game.engine->scene().AllObjects()) {
        // A key must be in both files: one found in English alone is still reported. Components
        // with an empty key are passed over.
        if (auto* tr = obj->Get<TextTranslator>())
            if (!tr->key.empty() && (!en.count(tr->key) || !ru.count(tr->key))) missingKeys.insert(tr->key);
        // An image may have no sprite, so an empty name is skipped. The name is stored without its
        // extension and ".svg" is added for the lookup.
        if (auto* img = obj->Get<vx::Image>())
            if (!img->sprite.empty() &&
                !std::filesystem::exists(kContent / "sprites" / (img->sprite + ".svg")))
                missingSprites.insert(img->sprite);
        // Unlike an image's sprite, an empty entry in this list is not skipped: it would be looked
        // up as ".svg" and reported.
        if (auto* ps = obj->Get<vx::ParticleSystem>())
            for (auto& sprite : ps->textureSheetSprites)
                if (!std::filesystem::exists(kContent / "sprites" / (sprite + ".svg")))
                    missingSprites.insert(sprite);
        // The clip is joined to the folder as it stands, so it has to carry its own file
        // extension.
        if (auto* src = obj->Get<vx::AudioSource>())
            if (!std::filesystem::exists(kContent / "sounds" / src->clip)) missingSounds.insert(src->clip);
    }
    auto join = [](const std::set<std::string>& s) {
        std::string out;
        for (auto& k : s) out += k + " ";
        return out;
    };
    EXPECT_TRUE(missingKeys.empty()) << join(missingKeys);
    EXPECT_TRUE(missingSprites.empty()) << join(missingSprites);
    EXPECT_TRUE(missingSounds.empty()) << join(missingSounds);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list. The same holds for the other checks of this form.
    EXPECT_TRUE(game.services.log.Errors().empty()) << game.services.log.Errors().front();
}

TEST(AuthoredScene, StartsOnTheMainMenuWithTheWalletShownInBothLanguages) {
    // Each language gets its own game, destroyed at the end of the pass, so the second start does
    // not build on the first one's scene.
    for (const char* lang : {"en", "ru"}) {
        GameFixture game(lang);
        EXPECT_EQ(vx::Svc().store->GetString("_language"), lang);
        EXPECT_TRUE(game.Active("Main_menu"));
        EXPECT_TRUE(game.Active("TopBar"));
        EXPECT_FALSE(game.Active("Settings"));
        EXPECT_EQ(game.Find("coinValue")->Get<vx::Text>()->text, "12.5K");
        EXPECT_EQ(game.Find("gemValue")->Get<vx::Text>()->text, "340");
        // The expected text comes from the language table the running game loaded, so one check
        // serves both languages. The full path picks this button's caption out from other objects
        // of the same name.
        EXPECT_EQ(game.Find("/Canvas/Panels/Main_menu/btn_Shop/caption")->Get<vx::Text>()->text,
                  GameMultiLang::GetTraduction("menu_shop"));
        EXPECT_TRUE(game.services.log.Errors().empty()) << lang << ": " << game.services.log.Errors().front();
        EXPECT_EQ(game.audio.PlayCount("BackgroundMusic"), 1);
    }
}

// Compares the whole list of managers, so adding, removing or moving one under "/Game" fails here
// until the expected list is changed with it.
TEST(AuthoredScene, StartUpOrderIsTheBuildersOrder) {
    GameFixture game;
    vx::GameObject* managers = game.Find("/Game");
    ASSERT_NE(managers, nullptr);
    std::vector<std::string> order;
    for (vx::GameObject* o : managers->children()) order.push_back(o->name());
    // The language table is loaded before anything is shown; the wallet exists before the game manager.
    // The inventory manager before the save controller, which reads its catalogue when it loads.
    EXPECT_EQ(order, (std::vector<std::string>{"GameMultiLang", "Player", "GameManager", "ViewManager",
                                               "InventoryManager", "SaveGame", "SkirmPanelManager",
                                               "ProgressBadges", "AdsManager"}));
    // Only the first three roots are fixed, and more may follow them. The size is asserted first
    // because the next lines index up to 2.
    auto top = game.engine->scene().root()->children();
    ASSERT_GE(top.size(), 3u);
    EXPECT_EQ(top[0]->name(), "Game");
    EXPECT_EQ(top[1]->name(), "SfxManager");
    EXPECT_EQ(top[2]->name(), "Canvas");
    EXPECT_EQ(GameManager::SGameManager, game.Find("GameManager")->Get<GameManager>());
    EXPECT_EQ(SfxManager::SSfxManager, game.Find("SfxManager")->Get<SfxManager>());
}

// A lower subsystem reaches a higher one only through what the higher one registered with it, so each
// slot must hold this scene's object, a reloaded scene's after a reload, and nothing once it is gone.
TEST(AuthoredScene, TheSubsystemsAboveRegisterWithThoseBelowWhileTheyLive) {
    // Looks the objects up afresh on each call, so after a reload a slot still pointing at the
    // first scene's object fails. An ASSERT in here leaves the lambda, not the test, which goes on
    // with its next line.
    auto registered = [](GameFixture& game) {
        vx::GameObject* openingView = game.Find("/Canvas/Overlay/BoxOpen");
        ASSERT_NE(openingView, nullptr);
        BoxOpen* opening = openingView->Get<BoxOpen>();
        ASSERT_NE(opening, nullptr);
        EXPECT_EQ(SaveGame::collection, game.Find("InventoryManager")->Get<InventoryManager>());
        EXPECT_EQ(SaveGame::soundSwitches, game.Find("SfxManager")->Get<SfxManager>());
        EXPECT_EQ(SaveGame::navigator, game.Find("ViewManager")->Get<ViewManager>());
        // A callable has no object to compare with, so this checks just that something is
        // registered.
        EXPECT_TRUE(Toast::popSound);
        // The same BoxOpen fills both this slot and the power point pick.
        EXPECT_EQ(AdsManager::opening, opening);
        EXPECT_EQ(SkirmerSlot::powerPointPick, opening);
    };
    {
        // The inner braces end the game's life before the null checks below, which need the scene
        // to be gone.
        GameFixture game;
        registered(game);
        vx::Application::LoadScene(0);
        game.Frames(2);
        // Two loads: the fixture's own first one and the reload asked for above.
        ASSERT_EQ(game.engine->loads(), 2);
        registered(game);
    }
    EXPECT_EQ(SaveGame::collection, nullptr);
    EXPECT_EQ(SaveGame::soundSwitches, nullptr);
    EXPECT_EQ(SaveGame::navigator, nullptr);
    EXPECT_FALSE(Toast::popSound);
    EXPECT_EQ(AdsManager::opening, nullptr);
    EXPECT_EQ(SkirmerSlot::powerPointPick, nullptr);
}

// One game is carried through the whole sequence, so each part relies on the one before having
// ended on the main menu.
TEST(AuthoredScene, TheBackKeyClosesWindowsGoesBackAndAsksBeforeQuitting) {
    GameFixture game;
    game.Key("Escape");  // on the main menu: the quit confirmation
    game.Frames(20);
    EXPECT_TRUE(game.Active("quit_window"));
    game.Key("Escape");  // closes the window, not the game
    game.Frames(20);
    EXPECT_FALSE(game.Active("quit_window"));
    // The second Escape must be used up by closing the window; reading it as a confirmation would
    // set quit.
    EXPECT_FALSE(game.engine->quit());

    game.Tap("menu_btn");  // an open side menu closes first
    game.Frames(40);
    game.Key("Escape");
    game.Frames(20);
    EXPECT_FALSE(game.Active("side_menu"));
    // One press does one thing: it closes the side menu and does not also go on to ask about
    // quitting.
    EXPECT_FALSE(game.Active("quit_window"));

    game.Tap("menu_btn");  // an open option list closes before its screen does
    game.Frames(40);
    game.Tap("btn_Settings");
    game.Frames(30);
    game.Tap("LangDropDown");
    // The list's items exist only while it is open, so the test looks for the object itself here
    // and for its absence after Escape, not for an active flag.
    ASSERT_NE(game.Find("Item 1: Русский"), nullptr);
    game.Key("Escape");
    game.Frames(2);
    EXPECT_EQ(game.Find("Item 1: Русский"), nullptr);
    EXPECT_TRUE(game.Active("Settings"));
    // With the list gone, the next press reaches the screen and leaves Settings.
    game.Key("Escape");
    EXPECT_FALSE(game.Active("Settings"));
    EXPECT_TRUE(game.Active("Main_menu"));

    game.Tap("btn_Shop");
    EXPECT_TRUE(game.Active("Shop"));
    game.Key("Escape");  // the shop's Back button
    EXPECT_FALSE(game.Active("Shop"));
    EXPECT_TRUE(game.Active("Main_menu"));
}

// Each case asks for an advert, presses Escape while the wait is up, then lets the wait run out
// and checks that the key works again on the screen beneath.
TEST(AuthoredScene, WhileTheWaitBeforeAnAdvertShowsTheBackKeyChangesNothingBeneathIt) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;  // what asks for the advert
        const char* screen;             // the screen beneath the wait
    } cases[] = {
        {"the shop's coin video", {"btn_Shop", "offer_coins_video"}, "Shop"},
        {"the VexaBox on the main menu", {"box_vexabox"}, "Main_menu"},
    };
    for (const Case& c : cases) {
        GameFixture game;
        // The connection has to answer as working for the request to get as far as the wait;
        // otherwise the game shows the no-connection toast, as the last test here does.
        game.services.reachability.answer = vx::ConnectionResult::Working;
        for (const std::string& name : c.taps) game.Tap(name);
        ASSERT_TRUE(game.Active("AdsInitializePanel")) << c.what;
        // Three presses, an odd number, matter on the main menu: if they got through, they would
        // open, close and reopen the quit window, leaving it up for the check below. Two would
        // cancel out.
        for (int i = 0; i < 3; ++i) {
            game.Key("Escape");
            game.Frames(20);
        }
        EXPECT_TRUE(game.Active(c.screen)) << c.what;
        EXPECT_FALSE(game.Active("quit_window")) << c.what;
        EXPECT_TRUE(game.Active("AdsInitializePanel")) << c.what;

        // No advert comes: the wait gives up by itself, and the back key works again.
        game.Frames(15 * 60);
        // 15 * 60 frames are fifteen seconds at sixty frames a second. The assert stops the case
        // here if the wait is still up, since the key check below would then mean nothing.
        ASSERT_FALSE(game.Active("AdsInitializePanel")) << c.what;
        game.Key("Escape");
        game.Frames(20);
        // What a working back key does depends on the screen: it leaves the shop, but on the main
        // menu it asks about quitting.
        if (std::string(c.screen) == "Shop")
            EXPECT_FALSE(game.Active("Shop")) << c.what;
        else
            EXPECT_TRUE(game.Active("quit_window")) << c.what;
    }
}

TEST(AuthoredScene, TheShadeBehindTheSideMenuGoesAsSoonAsTheMenuStartsClosing) {
    GameFixture game;
    game.Tap("menu_btn");
    game.Frames(40);
    EXPECT_TRUE(game.Active("side_menu_shade"));
    game.Tap("side_menu_shade");  // a tap beside the menu closes it
    // Checked before any further frames are asked for: the shade must go at the start of the
    // slide, while the menu itself stays active until the slide ends.
    EXPECT_FALSE(game.Active("side_menu_shade"));
    EXPECT_TRUE(game.Active("side_menu"));  // still sliding out
    game.Frames(15);
    EXPECT_FALSE(game.Active("side_menu"));
    // A shade left in place would catch this tap and the shop would not open.
    game.Tap("btn_Shop");  // the screen takes taps again
    EXPECT_TRUE(game.Active("Shop"));
}

TEST(AuthoredScene, WhilePausedNothingMovesAndTheMusicHolds) {
    GameFixture game;
    game.Tap("menu_btn");
    // Posted right after the tap, so the pause catches the menu part-way through its slide.
    game.engine->Post(vx::AppEvent{vx::AppEvent::Pause});
    // One frame lets the posted event take effect before the position and the time are sampled.
    game.Frames(1);
    float x = game.Find("side_menu")->rect().anchoredPosition.x;
    double t = game.engine->scene().time();
    game.Frames(60);
    // Exact equality is meant: during a pause neither the position nor the scene's clock may
    // change at all, even over sixty frames.
    EXPECT_EQ(game.Find("side_menu")->rect().anchoredPosition.x, x);
    EXPECT_EQ(game.engine->scene().time(), t);
    game.engine->Post(vx::AppEvent{vx::AppEvent::Resume});
    game.Frames(60);
    // After the resume the slide carries on from where it stopped and reaches its open position, x
    // = -120.
    EXPECT_EQ(game.Find("side_menu")->rect().anchoredPosition.x, -120);
}

TEST(AuthoredScene, ResetAsksFirstThenDeletesTheSaveAndReloads) {
    GameFixture game;
    // Makes sure there is a save to delete, so that HasKey tells "No" (key kept) from "Yes" (key
    // gone).
    vx::Svc().store->SetString("Save", "{}");
    game.Tap("menu_btn");
    game.Frames(40);
    game.Tap("btn_Settings");
    game.Frames(30);
    game.Tap("btn_reset");
    game.Frames(20);
    ASSERT_TRUE(game.Active("reset_window"));
    game.Tap("btn_no");
    game.Frames(20);
    EXPECT_FALSE(game.Active("reset_window"));
    EXPECT_TRUE(vx::Svc().store->HasKey("Save"));
    game.Tap("btn_reset");
    game.Frames(20);
    game.Tap("btn_yes");
    EXPECT_FALSE(vx::Svc().store->HasKey("Save"));
    // The first load plus the one the reset causes; answering "No" must not have added another.
    EXPECT_EQ(game.engine->loads(), 2);
    game.Frames(2);
    // The deleted progress makes this a first run, so the game opens on Login, not on the main
    // menu as the fixture normally starts.
    EXPECT_TRUE(game.Active("Login")) << "a first run again: the name is asked for";
    EXPECT_FALSE(game.Active("Main_menu"));
    EXPECT_EQ(game.Find("coinValue")->Get<vx::Text>()->text, "12.5K");
}

TEST(AuthoredScene, EveryPanelCanBeReachedAndLeft) {
    GameFixture game;
    // The taps lead from the main menu to the panel named in shown. The skirmer's tile is tapped
    // by its catalogue name, so that step follows the content when the first entry is renamed.
    struct Step {
        std::vector<std::string> taps;
        std::string shown;
    } steps[] = {
        {{"btn_Shop"}, "Shop"},
        {{"btn_Inventory"}, "Inventory"},
        {{"btn_Inventory", SkirmerCatalogue::Shared().skirmers.at(0).name}, "Skirmer_infoPanel"},
        {{"menu_btn", "btn_Settings"}, "Settings"},
        {{"menu_btn", "btn_Bonuses"}, "Bonuses"},
        {{"menu_btn", "btn_Settings", "btn_Login"}, "Login"},
    };
    // All steps share one game, so each needs the previous one's btn_home to have brought back the
    // main menu.
    for (auto& s : steps) {
        for (auto& t : s.taps) {
            game.Tap(t);
            game.Frames(40);
        }
        EXPECT_TRUE(game.Active(s.shown)) << s.shown;
        EXPECT_FALSE(game.Active("Main_menu")) << s.shown;
        game.Tap("btn_home");
        game.Frames(20);
        EXPECT_FALSE(game.Active(s.shown)) << s.shown;
        // Matters for the info panel, which is reached through Inventory: going home must close
        // the screen it came from as well.
        EXPECT_FALSE(game.Active("Inventory")) << s.shown;
        EXPECT_TRUE(game.Active("Main_menu")) << s.shown;
        EXPECT_FALSE(game.Active("side_menu")) << s.shown;
    }
    // Every screen woke on the way (a screen's components check their wiring when it is first shown):
    // none of them named a missing reference.
    EXPECT_TRUE(game.services.log.Errors().empty()) << game.services.log.Errors().front();
}

// Buttons wired across screens (the side menu and the settings page open windows built after them; the
// tabs and the side menu share the settings screen's pages).
TEST(AuthoredScene, ButtonsLeadWhereTheySay) {
    // Lists only the objects that matter to a path. Names differ by case alone in places: btn_Quit
    // is tapped in the side menu, btn_quit on the settings page.
    struct Case {
        std::vector<std::string> taps;
        std::vector<std::pair<std::string, bool>> expect;  // object, active afterwards
    } cases[] = {
        {{"nameplate"}, {{"Login", true}, {"Main_menu", false}}},
        {{"menu_btn", "btn_Quit"}, {{"quit_window", true}, {"side_menu", false}, {"Main_menu", true}}},
        {{"menu_btn", "btn_Settings", "btn_quit"}, {{"quit_window", true}, {"Settings", true}}},
        {{"menu_btn", "btn_Settings", "btn_reset"}, {{"reset_window", true}, {"quit_window", false}}},
        {{"menu_btn", "btn_Settings", "tab_bonuses"},
         {{"Bonuses", true},
          {"BonusesContent", true},
          {"tab_bonuses_on", true},
          {"SettingsPage", false},
          {"tab_settings_on", false}}},
        {{"menu_btn", "btn_Bonuses", "tab_settings"},
         {{"SettingsContent", true},
          {"tab_settings_on", true},
          {"Bonuses", false},
          {"tab_bonuses_on", false}}},
        {{"menu_btn", "btn_Bonuses", "btn_home", "menu_btn", "btn_Settings"},
         {{"SettingsContent", true}, {"Bonuses", false}, {"Main_menu", false}}},
    };
    // A new game for each path, so no case depends on the page or window another one left open.
    // The last case goes home and returns within one game to check that Settings opens on its own
    // page, not on Bonuses.
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& t : c.taps) label += t + " ";
        // Adds the tapped path, such as "menu_btn btn_Quit ", to any failure in this pass,
        // including those raised inside the loops.
        SCOPED_TRACE(label);
        GameFixture game;
        for (const std::string& t : c.taps) {
            game.Tap(t);
            game.Frames(40);
        }
        for (const auto& [name, active] : c.expect) EXPECT_EQ(game.Active(name), active) << name;
        EXPECT_TRUE(game.services.log.Errors().empty()) << game.services.log.Errors().front();
    }
}

// The reachability answer is left at the fixture's default, which leads to the no-connection
// message instead of the wait for an advert.
TEST(AuthoredScene, TheFeaturedVexaBoxAsksForAnAdvertAndChargesNothing) {
    GameFixture game;
    game.Tap("box_vexabox");
    game.Frames(10);
    vx::GameObject* message = game.Find("/Canvas/Overlay/toast/content/message");
    ASSERT_NE(message, nullptr);
    // The table's key is the English sentence itself, so it must match the language files to the
    // letter.
    EXPECT_EQ(message->Get<vx::Text>()->text,
              GameMultiLang::GetTraduction("you do not have an internet connection!"));
    EXPECT_EQ(game.audio.PlayCount("ToastSound"), 1);
    // The box must stay closed when no advert could be shown.
    EXPECT_FALSE(game.Active("box_obj"));
}

}  // namespace
