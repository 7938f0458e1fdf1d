// The real program opening boxes: a coin chest bought and tapped through to the close with what it
// gave kept in the store, the shortage toast, an opening killed with SIGKILL and resumed at the next
// start with nothing paid for lost, and screenshots of every view of an opening in both languages.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::kGiveAName;
using e2e::Picture;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;
using Json = nlohmann::json;

// What the store holds after a run: the wallet, the skirmers' points and owned flags, the opening.
struct Stored {
    // Coins and gems start at -1, so a save that is missing or lacks the field cannot be mistaken
    // for an empty wallet. Points and owned are sums over the skirmers and start at 0.
    int coins = -1, gems = -1, points = 0, owned = 0;
    std::string opening;
};
// Opens the store in the run's folder, so it is called between runs, once the game has ended.
// Parsing is told not to throw: a save that cannot be parsed returns the defaults, with the
// opening left empty as well.
Stored ReadStore(const fs::path& dir) {
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
    Stored s;
    Json record = Json::parse(store->GetString("Save"), nullptr, false);
    if (record.is_discarded()) return s;
    s.coins = record.value("coins_Data", -1);
    s.gems = record.value("gems_Data", -1);
    for (const Json& k : record.value("SkirmersList_Data", Json::array())) {
        s.points += k.value("Points", 0);
        s.owned += k.value("Unlocked", false) ? 1 : 0;
    }
    s.opening = store->GetString("OpeningInProgress");
    return s;
}

// The summary's tiles in a dump: amounts by kind, and how many new skirmers.
struct Summary {
    long long coins = 0, gems = 0, points = 0;
    int tiles = 0, skirmers = 0;
};
// Adds up a dump's summary so that it can be compared with the change between two ReadStore
// results. Several tiles of the same kind are added together.
Summary ReadSummary(const fs::path& dump) {
    Summary s;
    Json doc = Json::parse(ReadFile(dump), nullptr, false);
    for (const Json& o : doc.value("objects", Json::array())) {
        const std::string path = o.value("path", "");
        const std::string text = o.value("text", "");
        // The slashes on both sides match a whole path element, so this is true for what lies
        // below a tile and false for the tile itself, whose path ends with its name.
        auto in = [&](const char* tile) {
            return path.find(std::string("/") + tile + "/") != std::string::npos;
        };
        // The rest of the scene is in the dump too; only what lies below the summary counts.
        if (path.find("/final_obj/") == std::string::npos) continue;
        // Only the tile's own object ends in _tile. Its children end in their own names, so each
        // tile is counted once.
        if (path.size() > 9 && (path.ends_with("_tile"))) ++s.tiles;
        // An empty amount is skipped because std::stoll throws when there is no number to read.
        if (path.ends_with("/amount") && !text.empty()) {
            const long long v = std::stoll(text);
            if (in("coin_tile")) s.coins += v;
            if (in("gem_tile")) s.gems += v;
            if (in("powerpoints_tile")) s.points += v;
        }
        // A new skirmer is counted by its name label, one for each tile.
        if (in("newskirmer_tile") && path.ends_with("/name")) ++s.skirmers;
    }
    return s;
}

TEST(BoxRun, ACoinChestTappedThroughToTheCloseIsPaidAndKept) {
    auto dir = TempFolder("box-tap");
    // A first run gives the name and leaves a store behind, so the later runs in this folder start
    // on the main menu.
    ASSERT_EQ(RunGame(dir, kGiveAName + "quit\n", "--headless --lang en --seed 11").exitCode, 0);
    const Stored before = ReadStore(dir);
    // The chest costs 1000 coins; with less, the tap would bring up the toast and the script would
    // fail for the wrong reason.
    ASSERT_GE(before.coins, 1000);

    // Taps and Space alone: the box, each entry, the summary and the close (Space on the main menu does
    // nothing, so a few too many are harmless).
    std::string script = "tap box_coin_chest\nexpect box_obj active\nexpect BoxSound playing\ntap box_obj\n";
    for (int i = 0; i < 9; ++i) script += "key Space\n";
    script += "expect Main_menu active\nexpect box_obj inactive\nexpect final_obj inactive\nquit\n";
    auto run = RunGame(dir, script, "--headless --lang en --seed 11");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Stored after = ReadStore(dir);
    // Two sure coin drops of 60 to 180 each, less the price; gems only ever come in.
    EXPECT_GE(after.coins, before.coins - 1000 + 120);
    // Two drops of at most 180 make 360. From 5000 coins, for example, the chest must leave
    // between 4120 and 4360.
    EXPECT_LE(after.coins, before.coins - 1000 + 360);
    EXPECT_GE(after.gems, before.gems);
    // A finished opening leaves no record, or the next start would take it up again.
    EXPECT_EQ(after.opening, "");
    EXPECT_NE(ReadFile(dir / "data" / "analytics.jsonl").find("\"coin_chest\""), std::string::npos);

    // Skipped to the summary, then closed: the store holds exactly what the summary showed.
    const Stored mid = after;
    // The dump is taken while the summary is open, before the tap that closes it, because the
    // tiles are read from the objects on screen.
    run = RunGame(dir,
                  "tap box_coin_chest\ntap btn_skip\nwait 1\ndump " + (dir / "summary.json").string() +
                      "\ntap final_obj\nwait 0.3\nexpect Main_menu active\nquit\n",
                  "--headless --lang en --seed 12");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Summary shown = ReadSummary(dir / "summary.json");
    const Stored last = ReadStore(dir);
    EXPECT_GE(shown.tiles, 2);
    // Exact this time, since the summary tells what was won: 5000 coins before and 240 shown must
    // leave 4240.
    EXPECT_EQ(last.coins, mid.coins - 1000 + shown.coins);
    EXPECT_EQ(last.gems, mid.gems + shown.gems);
    EXPECT_EQ(last.points, mid.points + shown.points);
    EXPECT_EQ(last.owned, mid.owned + shown.skirmers);
}

TEST(BoxRun, TooFewCoinsPopTheToastAndChargeNothing) {
    auto dir = TempFolder("box-short");
    // Makes a save to edit; it is not there before a first run.
    ASSERT_EQ(RunGame(dir, kGiveAName + "quit\n", "--headless --lang en").exitCode, 0);
    {
        // The block closes the store before the game is started on the same folder. The log is
        // declared first so that it outlives the store that was given it.
        vx::CaptureLog log;
        auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
        Json record = Json::parse(store->GetString("Save"));
        // One coin below the price of 1000, the highest balance that must still be turned down.
        record["coins_Data"] = 999;
        // The whole record is written back with one field changed, so the name stays and the next
        // run does not ask for it.
        store->SetString("Save", record.dump());
    }
    auto run = RunGame(dir,
                       "tap box_coin_chest\nwait 0.3\n"
                       "expect /Canvas/Overlay/toast/content/message text \"Not enough coins!\"\n"
                       "expect box_obj inactive\nexpect ToastSound playing\nquit\n",
                       "--headless --lang en");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The balance is compared after the game has ended, so this covers what was kept and not just
    // what was shown.
    EXPECT_EQ(ReadStore(dir).coins, 999);
}

// Compares three moments: the store before the purchase, the opening's record while the game runs,
// and the store after a second start has finished the opening. What the summary shows must account
// for the whole difference.
TEST(BoxRun, AnOpeningKilledWithSigkillResumesAtTheNextStartWithNothingLost) {
    auto dir = TempFolder("box-kill");
    ASSERT_EQ(RunGame(dir, kGiveAName + "quit\n", "--headless --lang en --seed 21").exitCode, 0);
    const Stored before = ReadStore(dir);

    // The royal chest, three entries revealed, then a long wait in which the game is killed. The
    // opening's record is read as another program reads it while the game runs.
    e2e::Background game(dir, "tap box_royal_chest\ntap box_obj\nkey Space\nkey Space\nwait 86400\n",
                         {"--headless", "--lang", "en", "--seed", "21"});
    // Declared outside the lambda, so the last record read is still at hand after the game is
    // gone.
    Json record;
    // Polls until three entries are revealed, by the tap on the box and the two Space keys.
    // Parsing must not throw here, because the first polls can come before any opening is
    // recorded.
    e2e::WaitFor([&] {
        record =
            Json::parse(e2e::PeekStored(dir / "data" / "store.sqlite", "OpeningInProgress"), nullptr, false);
        return !record.is_discarded() && record.value("num", 0) == 3;
    });
    // Comparing the end status proves that the game was still running when the signal came, and
    // had not quit in an orderly way.
    ASSERT_EQ(game.Kill(SIGKILL), e2e::Background::Killed(SIGKILL)) << "the game ended before the kill";
    // The result of the wait is not looked at, so these checks catch a wait that ended without the
    // third reveal.
    ASSERT_FALSE(record.is_discarded());
    ASSERT_EQ(record.value("num", 0), 3);
    ASSERT_EQ(record["reveals"].size(), 3u);
    // One element of the list gets no tile in the summary, so a list of nine means eight tiles.
    const size_t entries = record["list"].size() - 1;

    // The next start: the closed box again, then every remaining entry.
    auto run = RunGame(dir,
                       "wait 0.2\nexpect box_obj active\nexpect resumed active\nexpect chanceNum_obj active\n"
                       "tap btn_skip\nwait 1.5\ndump " +
                           (dir / "summary.json").string() +
                           "\ntap final_obj\nwait 0.3\nexpect Main_menu active\nquit\n",
                       "--headless --lang en --seed 22");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Summary shown = ReadSummary(dir / "summary.json");
    const Stored after = ReadStore(dir);
    EXPECT_EQ(static_cast<size_t>(shown.tiles), entries)
        << "the summary shows what was revealed before the kill too";
    // This chest is paid for in gems, so the coins change only by what it gave.
    EXPECT_EQ(after.coins, before.coins + shown.coins);
    // With 500 gems before and 30 shown, 330 must remain. Paying again on resuming would leave
    // 130, and a lost payment 530.
    EXPECT_EQ(after.gems, before.gems - 200 + shown.gems) << "the price was paid once";
    EXPECT_EQ(after.points, before.points + shown.points);
    EXPECT_EQ(after.owned, before.owned + shown.skirmers);
    EXPECT_EQ(after.opening, "");
}

// Declared here because the next test uses it ahead of its definition.
fs::path ScreenFolder();

TEST(BoxRun, ABoxThatGivesNothingSaysSoInBothLanguages) {
    // Content made here: the gem chest with no tries of any kind, so it only ever holds the box.
    auto dir = TempFolder("box-nothing");
    // A copy, so that the edit below does not reach the build's content, which other tests read.
    const fs::path content = dir / "content";
    fs::copy(fs::path(VX_BINARY_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path boxes = content / "Boxes" / "boxes.json";
    Json doc = Json::parse(ReadFile(boxes));
    for (Json& box : doc["boxes"])
        if (box["name"] == "gem_chest")
            for (const char* tries : {"CoinMax_num", "PowerPointMax_num", "GemMax_num", "NewSkirmerMax_num"})
                box[tries] = 0;
    // The unnamed stream closes at the end of the statement, so the file is complete before a game
    // reads it.
    std::ofstream(boxes, std::ios::trunc) << doc.dump();

    struct Lang {
        const char* code;
        const char* title;
        const char* hint;
    } langs[] = {{"en", "Nothing this time", "Tap to close"},
                 {"ru", "На этот раз пусто", "Нажмите, чтобы закрыть"}};
    // Each language plays in its own folder, so both runs are first runs and both begin by giving
    // a name.
    for (const Lang& l : langs) {
        auto played = TempFolder(std::string("box-nothing-") + l.code);
        const fs::path shot = ScreenFolder() / (std::string("box_nothing_") + l.code + ".png");
        // The word final is special only in certain places in a declaration, so it can serve as a
        // variable name.
        const std::string final = "/Canvas/Overlay/BoxOpen/final_obj";
        auto run = RunGame(played,
                           kGiveAName + "tap box_gem_chest\nwait 0.4\ntap box_obj\nwait 0.6\n" +
                               "expect summary_nothing active\nexpect you_GotText inactive\n" +
                               "expect summary_nothing text \"" + l.title + "\"\n" + "expect " + final +
                               "/hint text \"" + l.hint + "\"\nscreenshot " + shot.string() +
                               "\ntap final_obj\nwait 0.4\nexpect Main_menu active\nquit\n",
                           std::string("--offscreen --seed 4 --lang ") + l.code + " --content-dir '" +
                               content.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << l.code << ": " << run.err;
        Picture picture(shot);
        ASSERT_TRUE(picture.ok());
        EXPECT_GT(picture.DistinctColours(100, 800, 880, 300), 8) << "the panel has its words";
    }
}

fs::path ScreenFolder() {
    auto dir = fs::path(VX_BINARY_DIR) / "e2e-screens";
    // Does nothing when the folder exists, so any test may call this in any order.
    fs::create_directories(dir);
    return dir;
}

TEST(BoxRun, OffscreenScreenshotsOfEveryViewInBothLanguages) {
    const char* views[] = {"box", "coin", "gem", "newskirmer", "chooser", "powerpoints", "summary", "odds"};
    // By language, then by view. The pictures are compared only after both languages have been
    // played.
    std::map<std::string, std::map<std::string, fs::path>> shots;
    for (const char* lang : {"en", "ru"}) {
        auto dir = TempFolder(std::string("box-shots-") + lang);
        // Notes where the picture will be and returns the script line that takes it. The picture
        // does not exist until the script has run.
        auto shot = [&](const std::string& view) {
            const fs::path file = ScreenFolder() / ("box_" + view + "_" + lang + ".png");
            shots[lang][view] = file;
            return "screenshot " + file.string() + "\n";
        };
        // The tile's own name is just 0, so it is addressed by its full path.
        const std::string chooserTile =
            "/Canvas/Overlay/BoxOpen/GETPower_point/window/scroll_view/GETPower_pointContent/"
            "GETPower_pointParent/0";
        // The box and the summary come from a real opening. The other drops are called up one at a
        // time from the debug panel, so no view depends on what the chest happens to give. Each
        // view is closed before the next is asked for, and the waits let a view settle before its
        // picture is taken.
        const std::string script =
            kGiveAName + "tap box_royal_chest\nwait 0.4\n" + shot("box") + "tap btn_skip\nwait 1.5\n" +
            shot("summary") + "tap final_obj\nwait 0.4\n" +
            "tap btn_debug\nwait 0.4\ntap drop_Coin\nwait 0.4\n" + shot("coin") + "tap coin_obj\n" +
            "tap btn_debug\nwait 0.4\ntap drop_Gem\nwait 0.4\n" + shot("gem") + "tap gem_obj\n" +
            "tap btn_debug\nwait 0.4\ntap drop_NewSkirmer\nwait 0.4\n" + shot("newskirmer") +
            "tap newSkirmer_obj\n" + "tap btn_debug\nwait 0.4\ntap drop_GetPowerPoints\nwait 0.5\n" +
            shot("chooser") + "tap " + chooserTile + "\nwait 0.4\n" + shot("powerpoints") +
            "tap powerPoint_obj\nwait 0.2\ntap odds_royal_chest\nwait 0.5\n" + shot("odds") +
            "tap btn_close_odds\nwait 0.4\nquit\n";
        // --debug brings up btn_debug, which the script needs. The seed is the same for both
        // languages, so the language is the only playing option that differs between the two runs.
        auto run = RunGame(dir, script, std::string("--offscreen --debug --seed 5 --lang ") + lang);
        ASSERT_EQ(run.exitCode, 0) << lang << ": " << run.err;
    }
    for (const char* view : views) {
        Picture en(shots["en"][view]), ru(shots["ru"][view]);
        ASSERT_TRUE(en.ok() && ru.ok()) << view;
        // A blank or plain area has few colours; more than 40 in the middle of the screen means
        // that something was drawn there.
        EXPECT_GT(en.DistinctColours(140, 300, 800, 1000), 40) << view << " looks empty";
        // The texts differ between the languages (titles, hints, labels).
        EXPECT_GT(en.DifferenceFrom(ru, 0, 0, 1080, 1920), 0.002) << view;
    }
}

}  // namespace
