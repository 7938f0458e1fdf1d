// The real program stopped from outside: a signal runs the quit steps in every case (paused too) and
// a scripted run so stopped ends with 128 + the signal; a second game on the same data folder says so
// and leaves; a data folder that cannot be written is played with the progress kept in memory, the
// player is told, and the quit says the progress could not be saved; a quit while another program
// holds the save file waits for it, and says so in its status when the wait was in vain.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/platform/services/RawDb.h"

namespace {

namespace fs = std::filesystem;
using e2e::Background;
using e2e::ReadFile;
using e2e::TempFolder;

TEST(SafetyRun, ASignalRunsTheQuitStepsInEveryCaseAndTheScriptedRunEndsWithItsNumber) {
    struct Case {
        int signal;
        const char* name;
        bool paused;
    } cases[] = {
        {SIGTERM, "SIGTERM", false},
        {SIGINT, "SIGINT", false},
        {SIGHUP, "SIGHUP", false},
        {SIGTERM, "SIGTERM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.paused ? " while paused" : ""));
        const fs::path dir = TempFolder("signal");
        // A paused frame costs next to nothing, so a paused game waits out its day-long waits in well under
        // a second each: enough of them keep it paused until the signal comes.
        std::string script = c.paused ? "pause\n" : "";
        for (int i = 0; i < (c.paused ? 300 : 1); ++i) script += c.paused ? "wait 86400\n" : "wait 600\n";
        Background game(dir, script);
        ASSERT_TRUE(game.WaitUntilPlaying()) << ReadFile(dir / "err.txt");
        if (c.paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into the paused frames
        }
        ::kill(game.pid(), c.signal);
        EXPECT_EQ(game.WaitForExit(), 128 + c.signal) << ReadFile(dir / "err.txt");
        EXPECT_NE(game.Log().find(std::string("quit on signal ") + c.name + "; the quit steps ran"),
                  std::string::npos)
            << game.Log();
        vx::CaptureLog log;
        EXPECT_TRUE(vx::SqliteStore::Open(dir / "data" / "store.sqlite", log)->HasKey("Save"))
            << "the quit steps wrote the record";
    }
}

TEST(SafetyRun, ASecondGameOnTheSameDataFolderSaysSoAndLeaves) {
    const fs::path dir = TempFolder("second");
    Background first(dir, "wait 600\n");
    ASSERT_TRUE(first.WaitUntilPlaying()) << ReadFile(dir / "err.txt");
    const std::string logBefore = first.Log();

    const e2e::Run second =
        e2e::RunProgram(TempFolder("second-b"), "--headless --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(second.exitCode, 4);
    const std::string& said = second.err;
    EXPECT_NE(said.find("another VexaBox is already running with the data folder"), std::string::npos)
        << said;
    EXPECT_NE(said.find("(process " + std::to_string(first.pid()) + ")"), std::string::npos) << said;
    EXPECT_EQ(first.Log().rfind(logBefore, 0), 0u) << "the second game left the first one's log alone";

    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 128 + SIGTERM);
}

TEST(SafetyRun, AFolderThatCannotBeWrittenIsPlayedInMemoryAndThePlayerIsTold) {
    const fs::path dir = TempFolder("unwritable");
    std::ofstream(dir / "file") << "a file where the data folder should be";
    const std::string script =
        "wait 0.5\n"
        "expect /Canvas/Overlay/toast/content/message text \"Progress cannot be saved right now: no access "
        "to the game's data folder\"\n"
        "expect Login active\n";
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "'" + std::string(VX_BINARY_DIR) + "/vexabox' --headless --lang en --data-dir '" +
                            (dir / "file" / "data").string() + "' --script '" +
                            (dir / "script.txt").string() + "' >/dev/null 2>'" + (dir / "err.txt").string() +
                            "'";
    const int status = std::system(cmd.c_str());
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5) << err;
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
    EXPECT_NE(err.find("keeping the progress in memory until it can be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("change(s) to the progress that could not be saved (exit status 5)"),
              std::string::npos)
        << err;
}

TEST(SafetyRun, AQuitWaitsForAHeldStoreAndEndsWithStatus5WhenTheProgressCouldNotBeSaved) {
    const fs::path dir = TempFolder("held");
    const std::string played = "wait 0.2\ntype Keeper\ntap agreement_box\ntap btn_done\nwait 0.5\n";
    ASSERT_EQ(e2e::RunGame(dir, played, "--headless --lang en").exitCode, 0);
    const fs::path file = dir / "data" / "store.sqlite";
    vx::test::RawDb other(file);
    auto stored = [&other] { return other.Text("SELECT value FROM kv WHERE key = 'Save'"); };
    const std::string before = stored();

    // Held longer than the quit's old two seconds, then let go: the quit's record is saved.
    other.Exec("BEGIN IMMEDIATE");
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        other.Exec("ROLLBACK");
    });
    e2e::Run run =
        e2e::RunGame(dir, "tap btn_debug\ntap debug_coins\nwait 0.5\n", "--headless --lang en --debug");
    release.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the file is free again; the waiting changes are saved"), std::string::npos)
        << run.err;
    const std::string claimed = stored();
    EXPECT_NE(claimed, before) << "the claim reached the store";

    // Held for good: the quit gives up after its wait, logs it and ends with status 5.
    other.Exec("BEGIN IMMEDIATE");
    run = e2e::RunGame(dir, "tap btn_debug\ntap debug_coins\nwait 0.5\n", "--headless --lang en --debug");
    other.Exec("ROLLBACK");
    EXPECT_EQ(run.exitCode, 5) << run.err;
    EXPECT_NE(run.err.find("change(s) to the progress that could not be saved (exit status 5)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(stored(), claimed);
}

}  // namespace
