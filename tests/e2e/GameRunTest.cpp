// The real program, driven by automation scripts: headless checks of the top bar, the first run's name
// screen and the shell's navigation, offscreen screenshots in both languages, and the language choice
// kept in the store file.
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using e2e::kGiveAName;
using e2e::Picture;
using e2e::RunGame;
using e2e::TempFolder;

// Runs the built game as a separate process and judges it from outside: by its exit code, its
// error text and the files it leaves. A test makes a folder with TempFolder, hands RunGame a
// script and options, and then reads what came back. Most checks of the scene are `expect` lines
// inside the scripts, where a failed one ends the run with status 1, while refused options end it
// with status 2. Screenshots go to one folder under the build directory, which later runs write
// into again, so their names carry the language or the kind of run.
std::filesystem::path ScreenFolder() {
    auto dir = std::filesystem::path(VX_BINARY_DIR) / "e2e-screens";
    std::filesystem::create_directories(dir);
    return dir;
}

// The wallet is checked before a name is given, since the top bar already shows it over the name
// screen. The same script then gives the name and checks that the label and the main menu follow,
// so the order of its lines matters.
TEST(GameRun, HeadlessTopBarShowsTheWalletInTheCompactFormat) {
    auto dir = TempFolder("topbar");
    auto run = RunGame(dir,
                       "# the authored wallet, on the name screen of a first run\n"
                       "expect Login active\n"
                       "expect Main_menu inactive\n"
                       "expect coinValue text \"12.5K\"\n"
                       "expect /Canvas/Overlay/TopBar/gems/gemValue text \"340\"\n"
                       "expect PlayerName_text text \"\"\n"
                       "expect BackgroundMusic playing\n" +
                           kGiveAName +
                           "expect PlayerName_text text \"Ann\"\n"
                           "expect Main_menu active\n"
                           "dump " +
                           (dir / "dump.json").string() +
                           "\n"
                           "quit\n",
                       "--headless --lang en --seed 7");
    // Stops the test here on failure: a script that ended early never reached its `dump` line, and
    // the searches below would only add noise.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string dump = e2e::ReadFile(dir / "dump.json");
    // The quotes are part of the searched text, so a longer path that merely begins with this one
    // does not match.
    EXPECT_NE(dump.find("\"/Canvas/Overlay/TopBar/coins/coinValue\""), std::string::npos);
    EXPECT_NE(dump.find("\"clip\": \"music.ogg\""), std::string::npos);
    EXPECT_NE(dump.find("\"sprite\": \"icon_coin\""), std::string::npos);
}

TEST(GameRun, AFailedExpectOrAnUnknownCommandStopsWithTheScriptLine) {
    struct Case {
        std::string script, mustSay;
    } cases[] = {
        {"# first line\nexpect coinValue text \"1\"\n", "script line 2"},
        {"jump around\n", "script line 1"},
        {"tap no_such_object\n", "no object"},
        {"wait soon\n", "the time to wait must be a number"},
    };
    for (auto& c : cases) {
        auto dir = TempFolder("fail");
        auto run = RunGame(dir, c.script, "--headless --lang en");
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_NE(run.err.find(c.mustSay), std::string::npos) << c.script << " -> " << run.err;
    }
}

TEST(GameRun, AScriptEndsWithItsLastLineAndABadScriptFileIsRefused) {
    auto dir = TempFolder("scriptends");
    // Nothing to run: the run ends at once (the kill is there so a regression fails instead of hanging).
    for (const std::string script : {"", "# only a comment\n"}) {
        // A run that hangs is killed after 60 seconds and then gives a status other than 0, so the
        // check below fails.
        auto run = RunGame(dir, script, "--headless --lang en", "timeout -s KILL 60");
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    // The same rule with a picture being drawn, and after a command that succeeds: running out of
    // lines counts as a good end, with no `quit` needed.
    auto ends = RunGame(dir, "expect Login active\n", "--offscreen --lang en", "timeout -s KILL 60");
    EXPECT_EQ(ends.exitCode, 0) << ends.err;

    // The quotes in the arguments are for the shell: '' reaches the game as an empty argument,
    // whereas without them the option would have no value at all.
    struct Case {
        std::string args, mustSay;
    } refused[] = {
        {"--script '" + dir.string() + "'", "is not a file"},
        {"--script ''", "--script needs a path"},
        {"--data-dir ''", "--data-dir needs a path"},
        {"--content-dir ''", "--content-dir needs a path"},
    };
    for (const Case& c : refused) {
        // The options come after RunGame's own, so they override its data folder and script.
        std::string cmd = "'" + std::string(VX_BINARY_DIR) + "/vexabox' --headless --data-dir '" +
                          (dir / "data").string() + "' " + c.args + " 2>'" + (dir / "err.txt").string() + "'";
        int status = std::system(("timeout -s KILL 60 " + cmd).c_str());
        // std::system returns a wait status, not the exit code, so it is unpacked first. A shell
        // that did not exit normally becomes -1, which can never pass for the expected 2.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << c.args;
        // The shell's redirection empties err.txt at the start of each case, so a message left by
        // the case before cannot satisfy this one.
        std::string err = e2e::ReadFile(dir / "err.txt");
        EXPECT_NE(err.find(c.mustSay), std::string::npos) << c.args << " -> " << err;
    }
}

// --stats counts every scripted frame, and from a `measure` line on only the frames after it (so a
// figure can leave out how a screen was reached).
TEST(GameRun, StatsCountTheScriptsFramesFromItsLastMeasureLine) {
    auto dir = TempFolder("stats");
    struct Case {
        std::string script;
        // The waits run at 60 frames a second: 1 + 0.5 s gives 90 frames, and a `measure` between
        // them leaves the last 30. In the third case the second `measure` drops the 60 frames
        // before it, leaving only the first frame.
        int frames;  // as printed: the first frame and the measured ones
    } cases[] = {
        {"wait 1\nwait 0.5\n", 1 + 90},
        {"wait 1\nmeasure\nwait 0.5\n", 1 + 30},
        {"measure\nwait 1\nmeasure\n", 1},
    };
    for (const Case& c : cases) {
        auto run = RunGame(dir, c.script, "--headless --lang en --stats", "timeout -s KILL 60");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The spaces on both sides make the number match whole: without the last one, a search for
        // 1 would also accept 10 or 91.
        EXPECT_NE(run.out.find(" frames=" + std::to_string(c.frames) + " "), std::string::npos)
            << c.script << " -> " << run.out;
    }
}

// One run carries its state from screen to screen. Music is switched off in the settings and
// checked again after the visit to the shop, so moving between screens must not start it again.
// The waits after the menu and settings taps give those screens time to change before they are
// checked.
TEST(GameRun, ThePlayerWalksThroughTheShell) {
    auto dir = TempFolder("walk");
    auto run =
        RunGame(dir,
                kGiveAName +
                    "tap menu_btn\n"
                    "wait 0.6\n"
                    "expect side_menu active\n"
                    "expect btn_Settings active\n"
                    "tap btn_Settings\n"
                    "wait 0.4\n"
                    "expect Settings active\n"
                    "expect side_menu inactive\n"
                    "expect Main_menu inactive\n"
                    "expect SettingsContent active\n"
                    "tap Btn_music\n"
                    "expect BackgroundMusic paused\n"
                    "expect Btn_music sprite \"btn_off\"\n"
                    "expect /Canvas/Panels/Settings/body/SettingsPage/SettingsContent/row_Btn_music/state "
                    "text \"Off\"\n"
                    "tap Btn_soundEffects\n"
                    "expect ButtonSound silent\n"
                    "expect ToastSound silent\n"
                    "tap btn_back\n"
                    "wait 0.2\n"
                    "expect Settings inactive\n"
                    "expect Main_menu active\n"
                    "tap btn_Shop\n"
                    "expect Shop active\n"
                    "expect Main_menu inactive\n"
                    "tap btn_home\n"
                    "expect Shop inactive\n"
                    "expect Main_menu active\n"
                    "expect BackgroundMusic paused\n"
                    "quit\n",
                "--headless --lang en");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

struct Shots {
    std::filesystem::path main, side, settings;
};

// Size and seed are fixed, so the language is the one option that differs between two calls. The
// shots are taken in a single run, each after a wait that lets the screen settle.
Shots TakeScreens(const std::string& lang) {
    auto dir = TempFolder("shots-" + lang);
    auto out = ScreenFolder();
    Shots s{out / ("main_" + lang + ".png"), out / ("side_menu_" + lang + ".png"),
            out / ("settings_" + lang + ".png")};
    auto run = RunGame(dir,
                       kGiveAName +
                           "wait 1\n"
                           "screenshot " +
                           s.main.string() +
                           "\n"
                           "tap menu_btn\n"
                           "wait 0.8\n"
                           "screenshot " +
                           s.side.string() +
                           "\n"
                           "tap btn_Settings\n"
                           "wait 0.6\n"
                           "screenshot " +
                           s.settings.string() +
                           "\n"
                           "quit\n",
                       "--offscreen --size 540x960 --seed 3 --lang " + lang);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is only
    // recorded here and the caller still gets the paths.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return s;
}

// A region "shows something" when it holds many distinct colours (text, icons, gradients), not a flat fill.
void ExpectContent(const Picture& p, const char* what, float x, float y, float w, float h, int atLeast) {
    // Not fatal, so one run reports every region that came out flat, each by its name.
    EXPECT_GE(p.DistinctColours(x, y, w, h), atLeast) << what;
}

TEST(GameRun, OffscreenScreenshotsInBothLanguagesShowEveryRegion) {
    Shots en = TakeScreens("en");
    Shots ru = TakeScreens("ru");
    for (const Shots* s : {&en, &ru}) {
        Picture main(s->main), side(s->side), settings(s->settings);
        // The pictures must have loaded before their pixels are counted, and a failed load ends
        // the whole test.
        ASSERT_TRUE(main.ok() && side.ok() && settings.ok()) << s->main;
        EXPECT_EQ(main.width(), 540);
        EXPECT_EQ(main.height(), 960);
        // Regions are given in units of a 1080x1920 canvas while the picture is 540x960, so the
        // coin counter's 290x100 units cover 145x50 pixels. The minimum number of colours is set
        // for each region.
        ExpectContent(main, "whole screen", 0, 0, 1080, 1920, 200);
        ExpectContent(main, "coin counter", 390, 50, 290, 100, 12);
        ExpectContent(main, "gem counter", 700, 50, 220, 100, 12);
        ExpectContent(main, "logo", 200, 260, 680, 260, 20);
        ExpectContent(main, "featured box", 300, 700, 480, 420, 30);
        ExpectContent(main, "shop and inventory buttons", 60, 1620, 960, 150, 20);
        ExpectContent(side, "side menu buttons", 640, 300, 400, 500, 20);
        ExpectContent(settings, "settings rows", 80, 640, 920, 480, 20);
        ExpectContent(settings, "language selector", 560, 1120, 440, 110, 8);
    }
    // The captions are translated: the button captions differ between the two languages.
    Picture enMain(en.main), ruMain(ru.main);
    // This is the strip of the shop and inventory buttons counted above. Enough colours alone
    // would not show a translation, as untranslated captions have them too.
    EXPECT_GT(enMain.DifferenceFrom(ruMain, 60, 1620, 960, 150), 0.02);
    Picture enSettings(en.settings), ruSettings(ru.settings);
    EXPECT_GT(enSettings.DifferenceFrom(ruSettings, 80, 640, 920, 480), 0.02);
}

TEST(GameRun, TheFirstRunLanguageChoiceIsKeptInTheStoreFile) {
    auto dir = TempFolder("lang");
    // The script quits at once, so the language must be stored at startup, before any name is
    // given. The Ukrainian system locale leads to "ru" here.
    auto run = RunGame(dir, "quit\n", "--headless --lang uk_UA.UTF-8");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
    EXPECT_EQ(store->GetString("_language"), "ru");
    // The fallback of -1 differs from the expected 1, so a missing key fails instead of passing by
    // accident.
    EXPECT_EQ(store->GetInt("_language_index", -1), 1);
    EXPECT_EQ(store->GetString("langReference"), "sng");
}

TEST(GameRun, ADamagedStoreIsSetAsideAndTheGameStartsFresh) {
    auto dir = TempFolder("corrupt");
    // The game has not run in this folder yet, so the data folder must be made first: the stream
    // would not create it, and no damaged file would be written.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "store.sqlite", std::ios::binary)
        << std::string(5000, '\x7f') << "not a store";
    // The authored wallet on the top bar shows that the game went on with fresh values after
    // finding the file unreadable.
    auto run = RunGame(dir, "expect coinValue text \"12.5K\"\nquit\n", "--headless --lang en");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    bool setAside = false;
    for (auto& entry : std::filesystem::directory_iterator(dir / "data"))
        if (entry.path().filename().string().rfind("store.sqlite.corrupt-", 0) == 0) setAside = true;
    EXPECT_TRUE(setAside);
    EXPECT_NE(run.err.find("store.sqlite"), std::string::npos) << run.err;
}

// Each refusal must give status 2, apart from the 1 of a failed script. Should an option wrongly
// be accepted, the `quit` script ends the run with another status, and the test fails without
// hanging.
TEST(GameRun, MissingContentOrABadOptionEndsWithAClearMessage) {
    auto dir = TempFolder("nocontent");
    auto run = RunGame(dir, "quit\n", "--headless --content-dir '" + (dir / "nowhere").string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("content"), std::string::npos) << run.err;
    auto bad = RunGame(dir, "quit\n", "--headless --size 10x10");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--size"), std::string::npos) << bad.err;
    auto both = RunGame(dir, "quit\n", "--headless --offscreen");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--headless and --offscreen cannot be used together"), std::string::npos)
        << both.err;
}

// The environment prefix adds detect_leaks=0 after any ASAN_OPTIONS already set, so the caller's
// settings are kept. `xvfb-run -a` picks a free display number, and the virtual screen of
// 1280x1024 has room for the 540x960 window.
TEST(GameRun, TheWindowShowsTheSameSceneUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = TempFolder("window");
    auto shot = ScreenFolder() / "window_en.png";
    // The X server's client libraries are loaded and unloaded by SDL at run time, so what they keep
    // until exit cannot be told apart from a leak; the window run checks memory errors, not leaks (the
    // headless and offscreen runs above check leaks in the same game code).
    auto run = RunGame(
        dir,
        kGiveAName + "wait 0.5\nexpect coinValue text \"12.5K\"\nscreenshot " + shot.string() + "\nquit\n",
        "--lang en --size 540x960",
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_RENDER_DRIVER=software "
        "xvfb-run -a -s '-screen 0 1280x1024x24'");
    // Checked before the picture is opened, because the screens folder outlives a run and may
    // still hold a shot from an earlier one.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture window(shot);
    ASSERT_TRUE(window.ok());
    // The regions use the same canvas units as the offscreen test, and the logo has the same place
    // and minimum there.
    ExpectContent(window, "top bar", 0, 0, 1080, 220, 20);
    ExpectContent(window, "logo", 200, 260, 680, 260, 20);
}

}  // namespace
