// A store file held by another program (another process, or another connection): the game's writes go
// on at once, are read back at once, and reach the file as soon as the other program lets go, without
// another write to push them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"

extern char** environ;

namespace vx {
namespace {

using test::RawDb;

// This test program started again with VX_HOLD_STORE=FILE is another process that takes the file's
// write lock, says "held" on stdout, and keeps the lock until its stdin closes.
const bool kHolderRole = [] {
    const char* file = std::getenv("VX_HOLD_STORE");
    if (file == nullptr) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::_Exit(3);
    [[maybe_unused]] const ssize_t said = ::write(1, "held", 4);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::_Exit(0);
}();

// Another process holding the store file's write lock for as long as this object lives, or until
// Release.
class OtherProcessHolds {
public:
    explicit OtherProcessHolds(const std::filesystem::path& file) {
        int toChild[2], fromChild[2];
        EXPECT_EQ(::pipe(toChild), 0);
        EXPECT_EQ(::pipe(fromChild), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        // The test's own environment is kept (an emulator that runs the test finds its libraries there).
        const std::string env = "VX_HOLD_STORE=" + file.string();
        std::vector<char*> envp{const_cast<char*>(env.c_str())};
        for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        EXPECT_EQ(posix_spawn(&pid_, self, &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char said[4] = {};
        EXPECT_EQ(::read(fromChild[0], said, sizeof said), 4) << "the other process could not take the lock";
        ::close(fromChild[0]);
    }
    ~OtherProcessHolds() { Release(); }
    OtherProcessHolds(const OtherProcessHolds&) = delete;
    OtherProcessHolds& operator=(const OtherProcessHolds&) = delete;

    void Release() {
        if (release_ < 0) return;
        ::close(release_);
        release_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

class SqliteStoreBusyTest : public testing::Test {
protected:
    // Waits (in real time, without asserting how long it takes) until the store has nothing waiting.
    static bool Drained(const SqliteStore& store) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (store.WaitingWrites() != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "store.sqlite";
    CaptureLog log;
};

TEST_F(SqliteStoreBusyTest, WritesToAHeldFileReturnAtOnceAndLandWhenItIsFree) {
    // The busy timeout is a minute: a write that waited for the lock would hang here, since the other
    // connection lets go only after the writes returned.
    auto store = SqliteStore::Open(file, log, /*busyTimeoutMs=*/60'000);
    store->SetString("Save", "old record");
    store->SetInt("coins", 5);
    ASSERT_TRUE(store->WaitSettled(10'000));

    OtherProcessHolds other(file);
    store->SetString("Save", "new record");
    EXPECT_TRUE(store->SetMany({{"_language", std::string("ru")}, {"_language_index", 1}}));
    store->DeleteKey("coins");
    store->SetString("Save", "newest record");
    EXPECT_TRUE(store->WaitSettled(10'000)) << "the writer tried them and keeps them while the file is held";

    EXPECT_EQ(store->GetString("Save"), "newest record") << "the game reads back what it wrote";
    EXPECT_EQ(store->GetInt("_language_index"), 1);
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->WaitingWrites(), 4u);
    EXPECT_EQ(RawDb(file).Text("SELECT value FROM kv WHERE key = 'Save'"), "old record");
    ASSERT_EQ(log.Errors().size(), 1u) << "one line for the whole wait";
    EXPECT_NE(log.Errors()[0].find("held by another program"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(log.Contains("newest record")) << "values are not logged";

    other.Release();
    ASSERT_TRUE(Drained(*store));
    RawDb reader(file);
    EXPECT_EQ(reader.Text("SELECT value FROM kv WHERE key = 'Save'"), "newest record");
    EXPECT_EQ(reader.Text("SELECT value FROM kv WHERE key = '_language'"), "ru");
    EXPECT_EQ(reader.Text("SELECT count(*) FROM kv WHERE key = 'coins'"), "0");
    EXPECT_TRUE(log.Contains("free again"));
    EXPECT_FALSE(store->WritesFailing()) << "a busy file is not a failing disk";

    EXPECT_TRUE(store->SetMany({{"Save", std::string("after the wait")}})) << "writes go straight in again";
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SqliteStoreBusyTest, ClosingWaitsForAShortHoldAndSavesWhatWasWaiting) {
    auto store = SqliteStore::Open(file, log, /*busyTimeoutMs=*/30'000);
    store->SetString("Save", "old record");
    ASSERT_TRUE(store->WaitSettled(10'000));
    RawDb other(file);
    other.Exec("BEGIN IMMEDIATE");
    store->SetString("Save", "record at quit");
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Exec("ROLLBACK");
    });
    store.reset();  // the quit steps end here
    release.join();

    EXPECT_FALSE(log.Contains("lost"));
    EXPECT_EQ(SqliteStore::Open(file, log)->GetString("Save"), "record at quit");
}

TEST_F(SqliteStoreBusyTest, AHoldThatLastsIsToldOnceAndAShortOneNotAtAll) {
    auto store = SqliteStore::Open(file, log);
    std::atomic<int> told{0};
    store->SetHeldListener([&told] { ++told; }, /*afterMs=*/400);
    RawDb other(file);

    other.Exec("BEGIN IMMEDIATE");
    store->SetString("Save", "short hold");
    other.Exec("ROLLBACK");
    ASSERT_TRUE(Drained(*store));

    other.Exec("BEGIN IMMEDIATE");
    store->SetString("Save", "long hold");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (told == 0 && std::chrono::steady_clock::now() < deadline) {
        store->SetInt("coins", 1);  // the game goes on changing things meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(told, 1);
    store->SetInt("coins", 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(told, 1) << "once for the whole hold";
    EXPECT_EQ(store->Trouble(), StoreTrouble::InUse);
    other.Exec("ROLLBACK");
    ASSERT_TRUE(Drained(*store));
    EXPECT_EQ(RawDb(file).Text("SELECT value FROM kv WHERE key = 'Save'"), "long hold");
    EXPECT_EQ(told, 1);
}

TEST_F(SqliteStoreBusyTest, ClosingWaitsForAHoldUntilAskedToGiveUp) {
    auto store = SqliteStore::Open(file, log);
    RawDb other(file);
    other.Exec("BEGIN IMMEDIATE");
    store->SetString("Save", "at quit");
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("ROLLBACK");
    });
    EXPECT_EQ(store->Close(/*waitMs=*/60'000), 0u) << "the wait outlasts the hold";
    release.join();
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Save'"), "at quit");

    // A minute-long wait that is asked to give up at its first look ends at once.
    auto again = SqliteStore::Open(file, log);
    other.Exec("BEGIN IMMEDIATE");
    again->SetString("Save", "never saved");
    EXPECT_EQ(again->Close(60'000, [] { return true; }), 1u);
    other.Exec("ROLLBACK");
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Save'"), "at quit");
}

TEST_F(SqliteStoreBusyTest, ClosingWhileTheFileStaysHeldSaysWhatIsLost) {
    auto store = SqliteStore::Open(file, log, /*busyTimeoutMs=*/20);
    store->SetString("Save", "old record");
    ASSERT_TRUE(store->WaitSettled(10'000));
    RawDb other(file);
    other.Exec("BEGIN IMMEDIATE");
    store->SetString("Save", "never saved");
    store.reset();
    other.Exec("ROLLBACK");

    EXPECT_TRUE(log.Contains("1 change(s) that could not be saved (another program holds it); they are lost"))
        << testing::PrintToString(log.Errors());
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Save'"), "old record");
}

}  // namespace
}  // namespace vx
