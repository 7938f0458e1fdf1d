// The real program earning and trading currency: rewarded videos watched to the end or closed early
// (the music holding under them, their sounds following the effects switch), the VexaBox bought for a
// video, every advert path without a network or without an advert, a bonus claimed by leaving for its
// link and coming back (and still claimed at the next start), a link that cannot be opened, and
// screenshots of the shop, the waiting panel, the advert and the bonuses in both languages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using e2e::kGiveAName;
using e2e::Picture;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;

// The wallet kept in the store after a run.
struct Wallet {
    // -1 stands for a value that could not be read, so a missing record fails an exact check
    // instead of looking like an empty wallet.
    int coins = -1, gems = -1;
    std::vector<bool> bonuses;
};
// Opens the store file itself, so call it once RunGame has returned: RunGame waits for the program
// to end, and what is read is then what the run left behind. It works from the JSON text under
// "Save", not from anything the screen showed.
Wallet StoredWallet(const std::filesystem::path& dir) {
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
    Wallet w;
    // With exceptions turned off, text that is not JSON gives a discarded value. The early return
    // then hands back the -1 defaults and an empty bonus list, and the caller's expectations fail
    // with readable numbers.
    auto record = nlohmann::json::parse(store->GetString("Save"), nullptr, false);
    if (record.is_discarded()) return w;
    // The fallback covers an absent key. A record that is not an object, or a value of another
    // type, makes the JSON library throw, which gtest reports as a failure of the running test.
    w.coins = record.value("coins_Data", -1);
    w.gems = record.value("gems_Data", -1);
    // The list keeps the stored order, so a test can compare positions. An entry without "on"
    // counts as unclaimed, and a missing array leaves the list empty.
    for (const auto& b : record.value("btnBonusShop_Data", nlohmann::json::array()))
        w.bonuses.push_back(b.value("on", false));
    return w;
}

// A folder with an `xdg-open` that only writes down the link it was given, first on PATH, so that no
// browser starts during the tests.
std::string FakeLinkOpener(const std::filesystem::path& dir) {
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    // The script appends, so two runs in one folder leave two lines and a test can count the
    // openings. The stream is a temporary, closed at the end of this statement: the script is
    // complete before a game can start it.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened.txt").string()
                                    << "'\n";
    // A file made through a stream has no execute permission, and without it the script could not
    // be started as a program.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The result is a prefix for RunGame. The shell expands $PATH inside the double quotes, so the
    // old folders stay reachable behind the fake one, and env changes the variable for the game
    // alone, not for the test process.
    return "env PATH='" + bin.string() + "':\"$PATH\"";
}

// Timing: the waiting panel gives way to the advert about 5 s after the tap, so 5.2 s finds the
// countdown still at 15, and 15.2 s more passes its end. The gem video is looked at 8.2 s after
// its tap, about 3 s in, hence 15 - 3 = 12 on the countdown. Shortening a wait moves the checks
// after it to another stage.
TEST(EconomyRun, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    auto dir = TempFolder("rewarded");
    auto run = RunGame(dir,
                       kGiveAName +
                           "tap btn_Shop\n"
                           "wait 0.5\n"
                           "tap offer_coins_video\n"
                           "expect AdsInitializePanel active\n"
                           "wait 5.2\n"
                           "expect AdsInitializePanel inactive\n"
                           "expect AdvertScreen active\n"
                           "expect ad_countdown text \"15\"\n"
                           "expect BackgroundMusic paused\n"
                           "wait 15.2\n"
                           "expect AdvertScreen inactive\n"
                           "expect BackgroundMusic playing\n"
                           "expect coin_obj active\n"
                           "expect coinValue text \"12.7K\"\n"
                           "tap coin_obj\n"
                           "wait 0.5\n"
                           "# a gem video closed after three seconds earns nothing\n"
                           "tap offer_gems_video\n"
                           "wait 8.2\n"
                           "expect ad_countdown text \"12\"\n"
                           "tap ad_close\n"
                           "wait 0.5\n"
                           "expect AdvertScreen inactive\n"
                           "expect /Canvas/Overlay/toast/content/message contains \"Watch it to the end\"\n"
                           "expect gem_obj inactive\n"
                           "expect gemValue text \"340\"\n"
                           "quit\n",
                       "--headless --lang en --network online --seed 3");
    // An assertion rather than an expectation: after a failed run the log and the store would only
    // add misleading failures, so the test ends here and prints the game's stderr.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(dir / "data" / "vexabox.log");
    EXPECT_NE(log.find("AdsManager: paid CoinADS 150"), std::string::npos);
    // The log is searched for the payment itself, which would show up here even if the gem label
    // had not been redrawn.
    EXPECT_EQ(log.find("paid GemADS"), std::string::npos);
    EXPECT_NE(log.find("Video closed"), std::string::npos);
    const Wallet w = StoredWallet(dir);
    // 12500 at the start plus 150 for the video. The label rounds this to 12.7K, so the exact sum
    // can be checked in the store alone.
    EXPECT_EQ(w.coins, 12650);
    EXPECT_EQ(w.gems, 340);
}

// The effects are switched off before the shop is opened, so the advert starts with them off. The
// first look comes 10.5 s after the tap, about 5.5 s into the video; 10 s more makes 20.5 s, just
// past the 5 s wait and the 15 s video. The music must still pause and return, although the switch
// that was tapped is the one for effects.
TEST(EconomyRun, WithEffectsOffTheAdvertIsSilentAndTheMusicWaitsForItsEnd) {
    auto dir = TempFolder("advert-sound");
    auto run = RunGame(dir,
                       kGiveAName +
                           "tap menu_btn\n"
                           "wait 0.6\n"
                           "tap btn_Settings\n"
                           "wait 0.4\n"
                           "tap Btn_soundEffects\n"
                           "key Escape\n"
                           "wait 0.5\n"
                           "tap btn_Shop\n"
                           "wait 0.5\n"
                           "tap offer_coins_video\n"
                           "wait 10.5\n"
                           "expect AdvertScreen active\n"
                           "expect sound_box.ogg silent\n"
                           "expect sound_coins.ogg silent\n"
                           "expect BackgroundMusic paused\n"
                           "wait 10\n"
                           "expect AdvertScreen inactive\n"
                           "expect BackgroundMusic playing\n"
                           "quit\n",
                       "--headless --lang en --network online");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

// The box must stay hidden while the advert runs and appear after it: checking box_obj on both
// sides of the 15.2 s wait catches a box opened too early as well as one that never opens.
TEST(EconomyRun, AVexaBoxBoughtOnlineOpensAfterItsVideo) {
    auto dir = TempFolder("vexabox");
    auto run = RunGame(dir,
                       kGiveAName +
                           "tap box_vexabox\n"
                           "wait 5.2\n"
                           "expect AdvertScreen active\n"
                           "expect box_obj inactive\n"
                           "wait 15.2\n"
                           "expect AdvertScreen inactive\n"
                           "expect box_obj active\n"
                           "tap btn_skip\n"
                           "wait 2\n"
                           "expect final_obj active\n"
                           "quit\n",
                       "--headless --lang en --network online --seed 5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadFile(dir / "data" / "analytics.jsonl").find("\"event\":\"vexabox\""), std::string::npos);
    const Wallet w = StoredWallet(dir);
    // Lower bounds, because what comes out of the box may add to the wallet. Falling below the
    // starting 12500 coins or 340 gems would mean that the box had been charged for.
    EXPECT_GE(w.coins, 12500) << "a VexaBox costs nothing";
    EXPECT_GE(w.gems, 340);
}

// The refusals are expected directly after the taps, with no wait between. The 6 s wait then
// outlasts the 5 s or so an advert needs to appear online, so one that started late would be seen.
// The trade at the end shows that the shop itself needs no network.
TEST(EconomyRun, WithoutANetworkEveryAdvertSaysSoAndTradesStillWork) {
    auto dir = TempFolder("offline");
    auto run =
        RunGame(dir,
                kGiveAName +
                    "tap box_vexabox\n"
                    "expect /Canvas/Overlay/toast/content/message text \"You have no internet connection!\"\n"
                    "expect AdsInitializePanel inactive\n"
                    "wait 6\n"
                    "expect AdvertScreen inactive\n"
                    "expect box_obj inactive\n"
                    "tap btn_Shop\n"
                    "wait 0.5\n"
                    "tap offer_gems_video\n"
                    "expect /Canvas/Overlay/toast/content/message contains \"The internet is not working.\"\n"
                    "expect AdsInitializePanel inactive\n"
                    "tap offer_coins_small\n"
                    "wait 0.3\n"
                    "expect coinValue text \"12.5K\"\n"  // the shop asks first
                    "tap btn_confirm\n"
                    "expect coinValue text \"12.8K\"\n"
                    "expect gemValue text \"310\"\n"
                    "quit\n",
                "--headless --lang en --network offline");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Wallet w = StoredWallet(dir);
    // The small offer trades 30 gems for 300 coins: 12500 + 300 = 12800 and 340 - 30 = 310. Both
    // sides are checked, so a trade that moved one currency alone fails.
    EXPECT_EQ(w.coins, 12800);
    EXPECT_EQ(w.gems, 310);
}

// The two looks at the panel, 14.5 s and 15.5 s after the tap, bracket the moment of giving up: a
// change of that limit beyond either side fails here. Both ways of getting no advert must end
// alike on screen, with the coins unchanged.
TEST(EconomyRun, WhenNoAdvertEverComesTheWaitGivesUpAndSaysSo) {
    for (const char* fill : {"nofill", "fail"}) {
        // The folder name carries the case, so the second pass starts from a new player and leaves
        // the first one's files in place.
        auto dir = TempFolder(std::string("noad-") + fill);
        auto run = RunGame(dir,
                           kGiveAName +
                               "tap btn_Shop\n"
                               "wait 0.5\n"
                               "tap offer_coins_video\n"
                               "wait 14.5\n"
                               "expect AdsInitializePanel active\n"
                               "wait 1\n"
                               "expect AdsInitializePanel inactive\n"
                               "expect AdvertScreen inactive\n"
                               "expect /Canvas/Overlay/toast/content/message contains \"No advert is "
                               "available right now.\"\n"
                               "expect coinValue text \"12.5K\"\n"
                               "quit\n",
                           std::string("--headless --lang en --network online --ads ") + fill);
        ASSERT_EQ(run.exitCode, 0) << fill << ": " << run.err;
        // Wrapped in a string so that the text is compared, not two pointers. The log line is
        // asked for in the "fail" case alone.
        if (std::string(fill) == "fail") {
            EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("Video failed"), std::string::npos);
        }
    }
}

// Both runs use the same folder, and the second relies on the store the first one left: it skips
// kGiveAName because the name is already given. The first run looks at the gems before and after
// the pause and resume, since the tap alone must pay nothing: 340 stays 340, then becomes 340 + 30
// = 370.
TEST(EconomyRun, ABonusIsClaimedByLeavingForItsLinkAndStaysClaimedAtTheNextStart) {
    auto dir = TempFolder("bonus");
    const std::string opener = FakeLinkOpener(dir);
    auto first = RunGame(
        dir,
        kGiveAName +
            "tap menu_btn\n"
            "wait 0.6\n"
            "tap btn_Bonuses\n"
            "wait 0.5\n"
            "expect /Canvas/Panels/Settings/body/Bonuses/BonusesContent/bonus_channel/getReady inactive\n"
            "tap bonus_channel\n"
            "wait 1\n"
            "expect gemValue text \"340\"\n"
            "pause\n"
            "resume\n"
            "wait 1\n"
            "expect gemValue text \"370\"\n"
            "quit\n",
        "--headless --lang en", opener);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The whole file is compared, not searched, so a link opened twice by one tap would fail too.
    EXPECT_EQ(ReadFile(dir / "opened.txt"), "https://www.youtube.com/@IGN\n")
        << "the English-speaking region's link";
    EXPECT_NE(ReadFile(dir / "data" / "analytics.jsonl").find("\"event\":\"bonus_channel\""),
              std::string::npos);

    auto second = RunGame(
        dir,
        "tap menu_btn\n"
        "wait 0.6\n"
        "tap btn_Bonuses\n"
        "wait 0.5\n"
        "expect /Canvas/Panels/Settings/body/Bonuses/BonusesContent/bonus_channel/getReady active\n"
        "expect /Canvas/Panels/Settings/body/Bonuses/BonusesContent/bonus_channel/anim/badge/text_gem "
        "inactive\n"
        "expect /Canvas/Panels/Settings/body/Bonuses/BonusesContent/bonus_channel/text_Free inactive\n"
        "expect /Canvas/Panels/Settings/body/Bonuses/BonusesContent/bonus_community/getReady inactive\n"
        "tap bonus_channel\n"
        "pause\n"
        "resume\n"
        "wait 1\n"
        "expect gemValue text \"370\"\n"
        "quit\n",
        "--headless --lang en", opener);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The second line shows that a claimed bonus still opens its link; the unchanged 370 gems show
    // that it does not pay again.
    EXPECT_EQ(ReadFile(dir / "opened.txt"), "https://www.youtube.com/@IGN\nhttps://www.youtube.com/@IGN\n");
    const Wallet w = StoredWallet(dir);
    EXPECT_EQ(w.gems, 370) << "granted once";
    // The full list is compared: claiming the first bonus must leave the other two unclaimed, and
    // a list of another length fails as well.
    EXPECT_EQ(w.bonuses, (std::vector<bool>{true, false, false}));
}

// PATH names a folder that was never created, so xdg-open cannot be found. The game still starts
// because RunProgram gives it with its folder, and a command containing a slash is not looked up
// in PATH.
TEST(EconomyRun, ABonusLinkThatCannotBeOpenedSaysSo) {
    auto dir = TempFolder("bonus-no-opener");
    auto run =
        RunGame(dir,
                kGiveAName +
                    "tap menu_btn\n"
                    "wait 0.6\n"
                    "tap btn_Bonuses\n"
                    "wait 0.5\n"
                    "tap bonus_channel\n"
                    "expect /Canvas/Overlay/toast/content/message text \"The page could not be opened.\"\n"
                    "quit\n",
                "--headless --lang en", "env PATH='" + (dir / "nothing").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("url: cannot start xdg-open"), std::string::npos);
}

TEST(EconomyRun, ScreenshotsOfTheShopTheWaitTheAdvertAndTheBonusesInBothLanguages) {
    // The pictures go to the build folder instead of the temporary one, under a name for each
    // language and screen, so they can be looked at after the test.
    const auto screens = std::filesystem::path(VX_BINARY_DIR) / "e2e-screens";
    std::filesystem::create_directories(screens);
    for (const char* lang : {"en", "ru"}) {
        auto dir = TempFolder(std::string("economy-shots-") + lang);
        // The script and the checks below both take their paths from here, so the file the game
        // writes is the file that is read back.
        auto shot = [&](const char* what) {
            return (screens / ("economy_" + std::string(lang) + "_" + what + ".png"));
        };
        // After the tap on the gem offer, 1 s falls inside the waiting panel, and 11 s more makes
        // 12 s, about 7 s into the advert. The advert is closed before the menu is opened, as it
        // covers the top bar.
        auto run = RunGame(dir,
                           kGiveAName +
                               "tap btn_Shop\n"
                               "wait 0.5\n"
                               "screenshot " +
                               shot("shop").string() +
                               "\n"
                               "tap offer_gems_video\n"
                               "wait 1\n"
                               "screenshot " +
                               shot("waiting").string() +
                               "\n"
                               "wait 11\n"
                               "screenshot " +
                               shot("advert").string() +
                               "\n"
                               "tap ad_close\n"
                               "wait 0.5\n"
                               "tap menu_btn\n"
                               "wait 0.6\n"
                               "tap btn_Bonuses\n"
                               "wait 0.5\n"
                               "screenshot " +
                               shot("bonuses").string() +
                               "\n"
                               "quit\n",
                           std::string("--offscreen --network online --lang ") + lang);
        ASSERT_EQ(run.exitCode, 0) << lang << ": " << run.err;
        Picture shop(shot("shop")), waiting(shot("waiting")), advert(shot("advert")),
            bonuses(shot("bonuses"));
        // Must come before the comparisons: DifferenceFrom returns 1.0 when a picture failed to
        // load, which would pass the "more than half differs" checks below.
        ASSERT_TRUE(shop.ok() && waiting.ok() && advert.ok() && bonuses.ok()) << lang;
        // The offer cards and the bonus rows are drawn, not flat.
        EXPECT_GE(shop.DistinctColours(100, 560, 880, 440), 40) << lang;
        // Regions are in canvas units and are scaled to the picture's real size. DistinctColours
        // rounds colours to 4 bits a channel, so slight shading does not reach 40 by itself.
        EXPECT_GE(bonuses.DistinctColours(100, 700, 880, 500), 40) << lang;
        // The waiting panel shades the whole shop; the advert covers everything, the top bar included.
        EXPECT_GT(waiting.DifferenceFrom(shop, 0, 0, 1080, 1920), 0.5) << lang;
        // The strip is the top 200 units of the canvas, where the shop picture shows its bar. An
        // advert drawn beneath that bar would leave most of these pixels as they were.
        EXPECT_GT(advert.DifferenceFrom(shop, 0, 0, 1080, 200), 0.5) << lang;
        // A plain cover would also differ from the shop, so the middle of the advert must have a
        // picture of its own.
        EXPECT_GE(advert.DistinctColours(200, 400, 680, 700), 40) << lang;
    }
}

}  // namespace
