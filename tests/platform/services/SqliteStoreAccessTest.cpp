// A store file the game cannot write when it starts: another program holds it, the disk is full, the
// folder is read-only. What the file holds is read as it is, what the game writes is kept and reaches
// the file once it can, and a file that cannot even be read is left alone until it can be.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "tests/support/SimulatedDisk.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::RawDb;

// Waits in real time (without asserting how long it takes) until `done` holds.
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SqliteStoreAccessTest : public testing::Test {
protected:
    // A store with progress in it, closed again.
    void StoreProgress(const std::string& record) {
        auto store = SqliteStore::Open(file, log);
        ASSERT_TRUE(store->SetMany({{"Save", record}, {"_language", std::string("ru")}}));
    }

    test::TempDir dir;
    fs::path file = dir / "store.sqlite";
    CaptureLog log;
};

// Another program writing a store kept with a rollback journal (an older tool's, or one that switched
// it) shuts out writers but not readers.
TEST_F(SqliteStoreAccessTest, AFileHeldAtStartIsReadAsItIsAndWrittenWhenItIsFree) {
    StoreProgress("stored record");
    RawDb other(file);
    other.Exec("PRAGMA journal_mode=DELETE");
    other.Exec("BEGIN IMMEDIATE");

    auto store = SqliteStore::Open(file, log, /*busyTimeoutMs=*/50);
    EXPECT_TRUE(store->InMemory());
    EXPECT_FALSE(store->Unreadable());
    EXPECT_EQ(store->Trouble(), StoreTrouble::InUse);
    EXPECT_EQ(store->GetString("Save"), "stored record") << "the progress is shown";
    EXPECT_EQ(store->GetString("_language"), "ru");
    EXPECT_TRUE(log.Contains("its values are read as they are")) << testing::PrintToString(log.Errors());

    EXPECT_TRUE(store->SetMany({{"Save", std::string("played on")}}));
    EXPECT_TRUE(store->WaitSettled(10'000)) << "tried, and kept while the file is held";
    EXPECT_EQ(store->GetString("Save"), "played on");
    EXPECT_EQ(store->WaitingWrites(), 1u);

    other.Exec("ROLLBACK");
    ASSERT_TRUE(Eventually([&] { return store->WaitingWrites() == 0; })) << "kept trying without a new write";
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->Trouble(), StoreTrouble::None);
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Save'"), "played on");
    EXPECT_TRUE(store->SetMany({{"Save", std::string("straight in")}}));
}

TEST_F(SqliteStoreAccessTest, ADiskTooFullToCreateTheStoreIsToldAndTheFirstChangeAfterItRecoversSaves) {
    test::SimulatedDisk disk;
    test::SimulatedDisk::AsDefault use(disk);
    disk.FailOperations(1, 1'000'000'000, SQLITE_FULL);
    auto store = SqliteStore::Open(file, log);
    EXPECT_TRUE(store->InMemory());
    EXPECT_FALSE(store->Unreadable()) << "an empty file holds no progress to protect";
    EXPECT_EQ(store->Trouble(), StoreTrouble::DiskFull);
    EXPECT_FALSE(store->HasKey("Save"));

    store->SetString("Save", "first run");
    EXPECT_EQ(store->GetString("Save"), "first run");
    disk.FailOperations(0, 0, SQLITE_OK);
    ASSERT_TRUE(Eventually([&] { return store->WaitingWrites() == 0; }));
    EXPECT_EQ(store->Trouble(), StoreTrouble::None);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file, log)->GetString("Save"), "first run");
}

// The data folder mounted read-only, as a removable or a locked-down disk is. A bind mount needs a mount
// namespace of its own, so the case runs in a child process; where the system allows none, it is skipped.
TEST_F(SqliteStoreAccessTest, AReadOnlyFolderIsReadAsItIsAndWrittenOnceItCanBe) {
    StoreProgress("stored record");
    enum Result { kPassed = 0, kNoNamespace = 77 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string folder = dir.path().string();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            std::_Exit(kNoNamespace);
        CaptureLog childLog;
        auto store = SqliteStore::Open(file, childLog, 50);
        if (!store->InMemory() || store->Unreadable()) std::_Exit(1);
        if (store->Trouble() != StoreTrouble::ReadOnly) std::_Exit(2);
        if (store->GetString("Save") != "stored record") std::_Exit(3);
        store->SetString("Save", "played on");
        if (store->GetString("Save") != "played on" || store->WaitingWrites() != 1) std::_Exit(4);
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0) std::_Exit(5);
        if (!Eventually([&] { return store->WaitingWrites() == 0; })) std::_Exit(6);
        store.reset();
        std::_Exit(SqliteStore::Open(file, childLog)->GetString("Save") == "played on" ? kPassed : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace for a read-only bind mount";
    EXPECT_EQ(WEXITSTATUS(status), kPassed) << "the numbered check that failed in the child";
    EXPECT_EQ(SqliteStore::Open(file, log)->GetString("Save"), "played on");
}

// Another program that keeps the file to itself (exclusive locking) shuts out readers too.
TEST_F(SqliteStoreAccessTest, AFileThatCannotBeReadIsLeftAloneUntilItCanBe) {
    StoreProgress("stored record");
    auto other = std::make_unique<RawDb>(file);
    other->Exec("PRAGMA locking_mode=EXCLUSIVE");
    other->Exec("SELECT count(*) FROM kv");

    auto store = SqliteStore::Open(file, log, /*busyTimeoutMs=*/50);
    std::atomic<int> told{0};
    store->SetReadableListener([&told] { ++told; });
    EXPECT_TRUE(store->Unreadable());
    EXPECT_EQ(store->Trouble(), StoreTrouble::InUse);
    EXPECT_TRUE(log.Contains("cannot read")) << testing::PrintToString(log.Errors());
    EXPECT_FALSE(store->HasKey("Save"));
    EXPECT_FALSE(store->Reopen()) << "still held";

    // What a start over it would write stays in memory.
    store->SetMany({{"Save", std::string("first run")}, {"_language", std::string("en")}});
    EXPECT_EQ(store->GetString("Save"), "first run");
    EXPECT_EQ(told, 0);

    other.reset();
    ASSERT_TRUE(Eventually([&] { return told == 1; }));
    ASSERT_TRUE(store->Reopen());
    EXPECT_FALSE(store->Unreadable());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetString("Save"), "stored record") << "what was written meanwhile is dropped";
    EXPECT_EQ(store->GetString("_language"), "ru");
    EXPECT_EQ(store->Close(0), 0u);
    EXPECT_EQ(RawDb(file).Text("SELECT value FROM kv WHERE key = 'Save'"), "stored record");
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace vx
