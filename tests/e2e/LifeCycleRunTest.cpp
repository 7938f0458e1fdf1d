// The real program through a phone's life-cycle events, sent as the system sends them (the script's
// `lifecycle`): going to the background mid-opening has the record on the disk before the event
// returns (the game is killed at once after it), the opening stands still while away and carries on
// after; an advert's countdown stands still too; the name screen keeps what was typed; the system
// ending the game runs the quit steps without waiting for a store another program holds; low memory
// lets the caches go down to what the screen draws, which is then drawn the same.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::kGiveAName;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;
using Json = nlohmann::json;

Json StoredJson(const fs::path& dir, const std::string& key) {
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
    return Json::parse(store->GetString(key), nullptr, false);
}

// The opening's objects in a dump, with their texts and whether they are shown.
std::string OpeningState(const fs::path& dump) {
    Json doc = Json::parse(ReadFile(dump), nullptr, false);
    std::string out;
    for (const Json& o : doc.value("objects", Json::array())) {
        const std::string path = o.value("path", "");
        if (path.find("/BoxOpen/") == std::string::npos) continue;
        out += path + " " + o.value("text", "") + (o.value("active", false) ? " on" : " off") + "\n";
    }
    return out;
}

TEST(LifeCycleRun, TheBackgroundMidOpeningHasTheRecordOnTheDiskBeforeItReturns) {
    auto dir = TempFolder("lc-background-kill");
    ASSERT_EQ(RunGame(dir, kGiveAName + "quit\n", "--headless --lang en --seed 21").exitCode, 0);
    const int gemsBefore = StoredJson(dir, "Save").value("gems_Data", -1);
    ASSERT_GE(gemsBefore, 200);

    // The royal chest, two entries revealed, the background, then a long wait in which it is killed.
    e2e::Background game(
        dir, "tap box_royal_chest\ntap box_obj\nkey Space\nkey Space\nlifecycle background\nwait 86400\n",
        {"--offscreen", "--lang", "en", "--seed", "21"});
    // The log line is written once the event has been handled: the kill comes as soon as it is there.
    const bool away =
        e2e::WaitFor([&] { return game.Log().find("life cycle: in the background") != std::string::npos; },
                     std::chrono::milliseconds(5));
    const int status = game.Kill(SIGKILL);
    ASSERT_TRUE(away) << ReadFile(dir / "err.txt");
    ASSERT_EQ(status, e2e::Background::Killed(SIGKILL)) << "the game ended before the kill";

    const Json record = StoredJson(dir, "Save");
    const Json opening = StoredJson(dir, "OpeningInProgress");
    ASSERT_FALSE(record.is_discarded());
    ASSERT_FALSE(opening.is_discarded());
    EXPECT_EQ(record.value("gems_Data", -1), gemsBefore - 200) << "the chest was paid for";
    EXPECT_EQ(opening.value("num", 0), 3) << "every reveal is stored";
}

TEST(LifeCycleRun, AnOpeningStandsStillInTheBackgroundAndCarriesOnAfter) {
    auto dir = TempFolder("lc-opening");
    const std::string before = (dir / "before.json").string(), away = (dir / "away.json").string();
    auto run = RunGame(dir,
                       kGiveAName +
                           "tap box_royal_chest\ntap box_obj\nkey Space\nwait 0.3\n"
                           "dump " +
                           before +
                           "\nlifecycle background\nexpect BackgroundMusic playing\n"
                           "wait 3\ndump " +
                           away +
                           "\nlifecycle foreground\n"
                           "expect btn_skip active\ntap btn_skip\nwait 1.5\ntap final_obj\nwait 0.4\n"
                           "expect Main_menu active\n"
                           // Background and foreground twice over, and a second foreground, change nothing.
                           "lifecycle background\nlifecycle background\nlifecycle foreground\n"
                           "lifecycle foreground\nwait 0.2\nscreenshot " +
                           (dir / "after.png").string() + "\nquit\n",
                       "--offscreen --lang en --seed 22");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string stateBefore = OpeningState(before);
    ASSERT_FALSE(stateBefore.empty());
    EXPECT_EQ(OpeningState(away), stateBefore) << "nothing of the opening moved while away";
    EXPECT_TRUE(fs::exists(dir / "after.png"));
    EXPECT_EQ(StoredJson(dir, "OpeningInProgress").is_discarded(), true) << "the opening was closed";
    const std::string log = ReadFile(dir / "data" / "vexabox.log");
    EXPECT_NE(log.find("life cycle: back in the foreground"), std::string::npos);
}

TEST(LifeCycleRun, NothingIsDrawnInTheBackground) {
    auto dir = TempFolder("lc-nodraw");
    auto run =
        RunGame(dir, kGiveAName + "lifecycle background\nscreenshot " + (dir / "x.png").string() + "\n",
                "--offscreen --lang en");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("in the background: nothing is drawn"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST(LifeCycleRun, AnAdvertsCountdownStandsStillInTheBackground) {
    auto dir = TempFolder("lc-advert");
    auto run = RunGame(dir,
                       kGiveAName +
                           "tap box_vexabox\nwait 5.2\nexpect AdvertScreen active\nwait 2\n"
                           "expect ad_countdown text \"13\"\nlifecycle background\nwait 10\n"
                           "lifecycle foreground\nwait 0.1\nexpect AdvertScreen active\n"
                           "expect ad_countdown text \"13\"\nexpect BackgroundMusic paused\nwait 13.2\n"
                           "expect AdvertScreen inactive\nexpect box_obj active\nquit\n",
                       "--offscreen --lang en --network online --seed 5");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(LifeCycleRun, TheNameScreenKeepsWhatWasTypedThroughTheBackground) {
    auto dir = TempFolder("lc-name");
    auto run = RunGame(dir,
                       "tap inputField\ntype An\nlifecycle background\nlifecycle foreground\ntype n\n"
                       "expect inputField text \"Ann\"\ntap agreement_box\ntap btn_done\nwait 0.5\n"
                       "expect Main_menu active\nquit\n",
                       "--offscreen --lang en");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredJson(dir, "Save").value("PlayerName_Data", std::string()), "Ann");
}

TEST(LifeCycleRun, TheSystemEndingTheGameRunsTheQuitStepsWithoutWaitingForAHeldStore) {
    // Once with the store free: the opening as it stood is kept and the run ends well.
    auto dir = TempFolder("lc-terminate");
    auto run = RunGame(dir, kGiveAName + "tap box_royal_chest\ntap box_obj\nkey Space\nlifecycle terminate\n",
                       "--offscreen --lang en --seed 21");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredJson(dir, "OpeningInProgress").value("num", 0), 2);
    EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("the system is ending the game"),
              std::string::npos);

    // Once with another program holding the store from the start of the end: the game does not wait
    // the ten seconds a player's quit would; what it could not write is reported lost (status 5).
    auto held = TempFolder("lc-terminate-held");
    ASSERT_EQ(RunGame(held, kGiveAName + "quit\n", "--headless --lang en").exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((held / "data" / "store.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    auto cut = RunGame(held, "tap menu_btn\nwait 0.2\nlifecycle terminate\n", "--offscreen --lang en");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_NE(cut.exitCode, 0) << "a store held throughout cannot take the last changes";
    EXPECT_LT(seconds, 9.0) << "the end waited for the store";
}

// The caches' sizes the low-memory log line gives, before and after.
std::map<std::string, long> Sizes(const std::string& part) {
    std::map<std::string, long> out;
    static const std::regex kPair("([a-z_]+)=([0-9]+)");
    for (auto it = std::sregex_iterator(part.begin(), part.end(), kPair); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = std::stol((*it)[2]);
    return out;
}

TEST(LifeCycleRun, LowMemoryLetsTheCachesGoDownToWhatTheScreenDraws) {
    auto dir = TempFolder("lc-lowmemory");
    const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
    // The menu and settings opened and closed first: their pictures are in the caches, not on screen.
    auto run =
        RunGame(dir,
                kGiveAName +
                    "tap menu_btn\nwait 0.6\ntap btn_Settings\nwait 0.5\nkey Escape\nwait 0.5\n"
                    "key Escape\nwait 0.6\nwait 2\nscreenshot " +
                    a + "\nlifecycle lowmemory\nscreenshot " + b +
                    "\nlifecycle background\nlifecycle lowmemory\nlifecycle foreground\nwait 0.2\nquit\n",
                "--offscreen --lang en --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(dir / "data" / "vexabox.log");
    const std::size_t at = log.find("life cycle: low memory; caches before: ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const std::size_t split = line.find("; after: ");
    ASSERT_NE(split, std::string::npos);
    auto before = Sizes(line.substr(0, split)), after = Sizes(line.substr(split));
    EXPECT_LT(after["sprite_textures"], before["sprite_textures"]);
    EXPECT_GT(after["sprite_textures"], 0) << "what the screen draws stays";
    EXPECT_LE(after["sprite_texture_kb"], before["sprite_texture_kb"]);
    EXPECT_LE(after["tints"], before["tints"]);
    EXPECT_LE(after["text_lines"], before["text_lines"]);
    // The screen is drawn the same from what stayed and what is made again.
    EXPECT_EQ(ReadFile(a), ReadFile(b));
    EXPECT_FALSE(ReadFile(a).empty());
}

}  // namespace
