/*
 * Covers where saved data goes and who may use it: the folder is chosen from two environment
 * values, created, probed for writing, and then locked so that one holder has it at a time. The
 * lock lasts as long as its DataFolderLock object, so the tests use scopes and temporaries to
 * release it. The last test holds it from a forked process to see what happens when the owner is
 * killed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

TEST(DataFolderTest, ChoiceFromEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A value counts only if it is an absolute path. "relative/data" is passed over for the home
    // folder, and when neither value will do the folder is made relative to the current one.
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
    // Here the obstacle is a parent, not the folder itself.
    EXPECT_FALSE(EnsureFolder(dir / "file/sub", log));
    EXPECT_FALSE(EnsureFolder("", log));
    // One error for each of the three refusals; the successful calls above logged nothing.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("cannot create " + (dir / "file").string()));
}

TEST(DataFolderTest, WritableFolderIsToldFromOneThatCannotTakeFiles) {
    test::TempDir dir;
    std::string why;
    EXPECT_TRUE(FolderIsWritable(dir.path(), why)) << why;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << "the probe is gone";

    test::WriteFile(dir / "file", "x");
    for (const auto& folder : {dir / "file", dir / "missing"}) {
        // Cleared so that a reason left from the round before cannot pass for this one.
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
        // Both locks belong to this process, so the refusal must work inside one process as well
        // as between two.
        DataFolderLock second(dir.path());
        EXPECT_EQ(second.status(), DataFolderLock::Status::HeldElsewhere);
        EXPECT_NE(second.message().find("another VexaBox is already running"), std::string::npos)
            << second.message();
        EXPECT_NE(second.message().find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << second.message();
    }
    // The temporary takes the lock and drops it again at the end of this statement.
    EXPECT_EQ(DataFolderLock(dir.path()).status(), DataFolderLock::Status::Held)
        << "released with its holder";

    test::WriteFile(dir / "file", "x");
    // A plain file cannot contain a lock file. That is reported as Unavailable, apart from
    // HeldElsewhere, as nobody is holding anything.
    DataFolderLock nowhere(dir / "file");
    EXPECT_EQ(nowhere.status(), DataFolderLock::Status::Unavailable);
    EXPECT_NE(nowhere.message().find("cannot make the lock file"), std::string::npos) << nowhere.message();
}

TEST(DataFolderLockTest, AKilledHolderLetsGo) {
    test::TempDir dir;
    // The pipe lets the child say that it has tried the lock, so the parent needs no sleep and no
    // guess.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(dir.path());
        const char held = lock.status() == DataFolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], &held, 1);
        // The child must not return from here: it would go on with the rest of the test as a
        // second copy. It keeps the lock until it is killed.
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has written, so the lock below is tried after the child has its own.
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
    // SIGKILL lets no destructor run, so the release has to come from the system when the process
    // ends. Waiting for the child first makes sure that it has ended.
    EXPECT_EQ(DataFolderLock(dir.path()).status(), DataFolderLock::Status::Held);
}

}  // namespace
}  // namespace vx
