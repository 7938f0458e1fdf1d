// The real program and the files of its data folder: they are the player's alone (the folder 0700,
// each file 0600, an older folder tightened at the next start); a named pipe where the log or the
// analytics file should be is refused and the game plays on; and output nobody reads any more (stderr
// into `head -1`) never stops the game before its quit steps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;

// A first run named, and a coin chest opened and closed: the store, the log and an analytics event.
const std::string kNameAndOpenABox =
    "tap inputField\n"
    "type Ann\n"
    "tap agreement_box\n"
    "tap btn_done\n"
    "wait 0.5\n"
    "tap box_coin_chest\n"
    "tap btn_skip\n"
    "wait 1\n"
    "tap final_obj\n"
    "wait 0.3\n"
    "expect Main_menu active\n";

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool StoreHoldsARecord(const fs::path& data) {
    vx::CaptureLog log;
    return vx::SqliteStore::Open(data / "store.sqlite", log)->HasKey("Save");
}

TEST(DataFilesRun, TheDataFolderAndItsFilesAreKeptPrivateWhateverTheUmask) {
    const fs::path dir = TempFolder("private");
    const fs::path data = dir / "data";
    // A umask that would let everyone read: the game keeps its files private all the same.
    auto run = RunGame(dir, kNameAndOpenABox + "quit\n", "--headless --lang en --seed 3", "umask 022;");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto expectPrivate = [&] {
        EXPECT_EQ(ModeOf(data), 0700u);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(ModeOf(entry.path()) & 077, 0u) << entry.path();
            ++files;
        }
        EXPECT_GE(files, 4) << "the store, the log, the lock and analytics";
    };
    expectPrivate();
    ASSERT_TRUE(fs::exists(data / "analytics.jsonl"));

    // As an older version left them: the folder and its files readable by all.
    ::chmod(data.c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(data)) ::chmod(entry.path().c_str(), 0644);
    std::ofstream(data / "vexabox.log.1") << "I an older part of the log\n";
    ::chmod((data / "vexabox.log.1").c_str(), 0644);
    run = RunGame(dir, "expect Main_menu active\nquit\n", "--headless --lang en", "umask 022;");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectPrivate();
    EXPECT_EQ(ModeOf(data / "vexabox.log.1"), 0600u);
    EXPECT_EQ(ModeOf(data / "store.sqlite"), 0600u);
}

TEST(DataFilesRun, ANamedPipeForTheLogOrAnalyticsIsRefusedAndTheGamePlaysOn) {
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"vexabox.log", "vexabox.log\": it is a named pipe, not a regular file; logging to stderr only"},
        {"analytics.jsonl",
         "analytics.jsonl: it is a named pipe, not a regular file; events are not recorded"},
    };
    for (const auto& [name, said] : cases) {
        SCOPED_TRACE(name);
        const fs::path dir = TempFolder("pipe");
        fs::create_directories(dir / "data");
        ASSERT_EQ(::mkfifo((dir / "data" / name).c_str(), 0600), 0);
        // Nothing reads the pipe: waiting on it would hold the game (and its folder) for ever.
        const auto run =
            RunGame(dir, kNameAndOpenABox + "quit\n", "--headless --lang en --seed 3", "timeout 60");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_TRUE(StoreHoldsARecord(dir / "data"));
        // The next start is not turned away as if another game still had the folder.
        EXPECT_EQ(RunGame(dir, "quit\n", "--headless", "timeout 60").exitCode, 0);
    }
}

// Runs the game headless with stdout and stderr into a pipe whose reading end is already closed, with
// SIGPIPE as the system has it by default: every line written to them fails.
int RunIntoAClosedPipe(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    ::close(ends[0]);
    const std::string program = std::string(VX_BINARY_DIR) + "/vexabox";
    const std::string data = (dir / "data").string(), scriptFile = (dir / "script.txt").string();
    std::vector<const char*> args = {program.c_str(), "--headless", "--lang",           "en",   "--data-dir",
                                     data.c_str(),    "--script",   scriptFile.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], 1);
    posix_spawn_file_actions_adddup2(&files, ends[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &files, &attributes,
                               const_cast<char* const*>(args.data()), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(DataFilesRun, OutputNobodyReadsNeverStopsTheGameBeforeItsQuitSteps) {
    const fs::path dir = TempFolder("sigpipe");
    EXPECT_EQ(RunIntoAClosedPipe(dir, kNameAndOpenABox + "dump\nquit\n"), 0)
        << "not killed by SIGPIPE (1013)";
    const std::string log = ReadFile(dir / "data" / "vexabox.log");
    EXPECT_NE(log.find("store: saved #"), std::string::npos) << log;
    EXPECT_TRUE(StoreHoldsARecord(dir / "data"));

    // As a player would try it: the first line read, the pipe gone, the game on to its end.
    const fs::path shell = TempFolder("head");
    std::ofstream(shell / "script.txt") << kNameAndOpenABox << "wait 2\nquit\n";
    const std::string cmd = "bash -c \"'" + std::string(VX_BINARY_DIR) +
                            "/vexabox' --headless --lang en --data-dir '" + (shell / "data").string() +
                            "' --script '" + (shell / "script.txt").string() +
                            "' 2>&1 | head -1 >/dev/null; exit \\${PIPESTATUS[0]}\"";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_TRUE(StoreHoldsARecord(shell / "data"));
}

}  // namespace
