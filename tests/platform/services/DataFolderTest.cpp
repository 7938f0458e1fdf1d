/*
 * Checks where the game keeps its data, how that folder is made and kept private, and how a lock
 * in it stops a second running copy. The path is worked out from two environment values,
 * EnsureFolder then creates or tightens the folder, and DataFolderLock claims it for as long as
 * the lock object or its process lives. The tests work on real folders, permission bits and
 * processes. Those on permissions clear the umask first, since it is shared by the whole process
 * and could hide a mode that is too open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "platform/services/Analytics.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

// An absolute xdg wins and gets "/vexabox" added. An empty or relative one is passed over for
// home, and if that is not absolute either, the folder falls back to one under the current
// directory.
TEST(DataFolderTest, ChoiceFromEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/vexabox"},
        {"", "/home/p", "/home/p/.local/share/vexabox"},
        {"relative/data", "/home/p", "/home/p/.local/share/vexabox"},
        {"", "", "./vexabox-data"},
        {"", "not/absolute", "./vexabox-data"},
        {"/xdg", "", "/xdg/vexabox"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolderFrom(c.xdg, c.home), std::filesystem::path(c.expected))
            << c.xdg << " | " << c.home;
    }
    EXPECT_FALSE(DefaultDataFolder().empty());
}

TEST(DataFolderTest, EnsureFolderCreatesNestedFoldersAndReportsWhatIsInTheWay) {
    test::TempDir dir;
    CaptureLog log;
    EXPECT_TRUE(EnsureFolder(dir / "a/b/c", log));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(EnsureFolder(dir / "a/b/c", log)) << "an existing folder is fine";
    EXPECT_TRUE(log.entries().empty());

    test::WriteFile(dir / "file", "x");
    EXPECT_FALSE(EnsureFolder(dir / "file", log));
    EXPECT_FALSE(EnsureFolder(dir / "file/sub", log));
    EXPECT_FALSE(EnsureFolder("", log));
    // One error for each refusal: a file in the way, a file as the parent, and an empty path.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("cannot create " + (dir / "file").string()));
}

// The permission bits of a file or folder, as they are (a link's own).
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at a link itself, not its target. The mask 07777 keeps the sticky bit as well,
    // which the 01777 folder below needs.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A umask that lets every permission through, so what stays private is so by the game's own doing.
class OpenUmask {
public:
    // umask can only be read by setting it, so the old value comes from the same call that clears
    // it. The class cannot be copied, so the old value is put back once.
    OpenUmask() : previous_(::umask(0)) {}
    ~OpenUmask() { ::umask(previous_); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t previous_;
};

TEST(DataFolderTest, WhatTheGameCreatesIsThePlayersAlone) {
    test::TempDir dir;
    OpenUmask open;
    CaptureLog log;
    ASSERT_TRUE(EnsureFolder(dir / "data", log));
    EXPECT_EQ(ModeOf(dir / "data"), 0700u);
    // Stderr is captured while the FileLog lives, so nothing it may print there mixes with the
    // test output.
    testing::internal::CaptureStderr();
    {
        FileLog fileLog(dir / "logs/game.log");  // its own folder too
        fileLog.Info("x");
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ModeOf(dir / "logs"), 0700u);
    EXPECT_EQ(ModeOf(dir / "logs/game.log"), 0600u);
    EXPECT_EQ(FileAnalytics(dir / "data/a.jsonl", log).CustomEvent("box"), AnalyticsResult::Ok);
    EXPECT_EQ(ModeOf(dir / "data/a.jsonl"), 0600u);
    // Constructing the lock is what creates vexabox.lock; the next line checks its mode while it
    // is held.
    DataFolderLock lock(dir / "data");
    EXPECT_EQ(ModeOf(dir / "data/vexabox.lock"), 0600u);
    EXPECT_TRUE(log.entries().empty());
}

TEST(DataFolderTest, AnExistingFolderOfTheGameAndItsFilesAreTightenedOthersLeftAlone) {
    test::TempDir dir;
    OpenUmask open;
    test::WriteFile(dir / "elsewhere.txt", "not the game's");
    ::chmod((dir / "elsewhere.txt").c_str(), 0644);
    struct File {
        const char* name;
        mode_t before, after;
    };
    // Tightening clears the group and other bits and leaves the owner's: 0755 becomes 0700, not
    // 0600, and 0604 becomes 0600. notes.txt is not one of the game's names and keeps its 0644.
    const File files[] = {
        {"store.sqlite", 0644, 0600},
        {"store.sqlite-wal", 0664, 0600},
        {"store.sqlite.corrupt-17", 0666, 0600},
        {"vexabox.log", 0755, 0700},
        {"vexabox.log.2", 0640, 0600},
        {"analytics.jsonl", 0604, 0600},
        {"vexabox.lock", 0600, 0600},
        {"notes.txt", 0644, 0644},
    };
    // A folder is tightened if it holds store.sqlite, even beside other files, or if it holds
    // nothing but the game's files. "someone_elses" meets neither condition and keeps 0755, yet
    // the game's files inside it are still tightened. "shared" meets both but keeps its 01777.
    struct Folder {
        const char* name;
        mode_t before, after;
        bool withStore, withOthers;
    } const folders[] = {
        {"from_an_older_version", 0755, 0700, true, true},
        {"only_the_game_files", 0775, 0700, false, false},
        {"someone_elses", 0755, 0755, false, true},  // a --data-dir naming a folder of other things
        {"shared", 01777, 01777, true, false},       // like /tmp
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.name);
        const auto folder = dir / f.name;
        std::vector<File> present;
        for (const File& file : files) {
            const std::string name = file.name;
            // store.sqlite and notes.txt are the two files that vary between folders; the rest are
            // written in each one.
            if ((name == "store.sqlite" && !f.withStore) || (name == "notes.txt" && !f.withOthers)) continue;
            test::WriteFile(folder / name, "x");
            ::chmod((folder / name).c_str(), file.before);
            // Remembers what was written, so the check at the end does not ask for the mode of a
            // skipped file.
            present.push_back(file);
        }
        // The link is named like one of the game's logs but leads to a 0644 file outside the
        // folder. chmod follows links, so a plain call on this name would change that file to
        // 0600.
        std::filesystem::create_symlink(dir / "elsewhere.txt", folder / "vexabox.log.1");
        ::chmod(folder.c_str(), f.before);
        CaptureLog log;
        ASSERT_TRUE(EnsureFolder(folder, log));
        EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
        EXPECT_EQ(ModeOf(folder), f.after);
        for (const File& file : present) EXPECT_EQ(ModeOf(folder / file.name), file.after) << file.name;
        EXPECT_EQ(ModeOf(dir / "elsewhere.txt"), 0644u) << "a link is not followed";
    }
}

TEST(DataFolderTest, WritableFolderIsToldFromOneThatCannotTakeFiles) {
    test::TempDir dir;
    std::string why;
    EXPECT_TRUE(FolderIsWritable(dir.path(), why)) << why;
    // The folder started empty, so a count of zero shows that the check left nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << "the probe is gone";

    test::WriteFile(dir / "file", "x");
    for (const auto& folder : {dir / "file", dir / "missing"}) {
        // Cleared on each round, so the reason tested below comes from this call and not the one
        // before.
        why.clear();
        EXPECT_FALSE(FolderIsWritable(folder, why)) << folder;
        EXPECT_FALSE(why.empty());
    }
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheSecondIsToldWho) {
    test::TempDir dir;
    {
        DataFolderLock first(dir.path());
        ASSERT_EQ(first.status(), DataFolderLock::Status::Held) << first.message();
        // Both locks belong to one process, so the lock has to conflict even there. An fcntl
        // record lock would not, as a process can take it twice. The holder named in the message
        // is therefore this process itself.
        DataFolderLock second(dir.path());
        EXPECT_EQ(second.status(), DataFolderLock::Status::HeldElsewhere);
        EXPECT_NE(second.message().find("another VexaBox is already running"), std::string::npos)
            << second.message();
        EXPECT_NE(second.message().find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << second.message();
    }
    EXPECT_EQ(DataFolderLock(dir.path()).status(), DataFolderLock::Status::Held)
        << "released with its holder";

    test::WriteFile(dir / "file", "x");
    DataFolderLock nowhere(dir / "file");
    // Unavailable is kept apart from HeldElsewhere: no lock file can be made below a plain file,
    // so nobody holds anything.
    EXPECT_EQ(nowhere.status(), DataFolderLock::Status::Unavailable);
    EXPECT_NE(nowhere.message().find("cannot make the lock file"), std::string::npos) << nowhere.message();
}

TEST(DataFolderLockTest, AKilledHolderLetsGo) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock and reports through the pipe. The parent's read waits for that
    // byte, so it does not try the lock before the child has.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(dir.path());
        const char held = lock.status() == DataFolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], &held, 1);
        // The child must not fall through into the rest of the test. It stays here until SIGKILL,
        // which runs no destructors, so the lock has to go with the process.
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(held, 'y');
    {
        DataFolderLock second(dir.path());
        EXPECT_EQ(second.status(), DataFolderLock::Status::HeldElsewhere);
        EXPECT_NE(second.message().find("(process " + std::to_string(child) + ")"), std::string::npos)
            << second.message();
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has already seen the child end, and its descriptors were closed by then, so the lock
    // can be taken at once with no retry.
    EXPECT_EQ(DataFolderLock(dir.path()).status(), DataFolderLock::Status::Held);
}

}  // namespace
}  // namespace vx
