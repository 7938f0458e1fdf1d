// Writing several keys as one: both stores keep a batch whole, and the file store keeps it whole even
// when a statement in the middle of it fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/SqliteStore.h"

namespace vx {
namespace {

// Runs one batch write against both the in-memory and the SQLite store through the KeyValueStore
// interface, then makes a batch fail in each store in its own way. A parameter pairs a name with a
// factory, and the fixture calls that factory to build a new store for each run. The SQLite tests
// call WaitSettled before they touch the file directly or judge a failure, because a write can
// still be on its way to disk when the setter returns.
struct BatchStoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const test::TempDir&, Log&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a parameter would be printed as raw bytes.
void PrintTo(const BatchStoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

class StoreBatchTest : public testing::TestWithParam<BatchStoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir, log); }

    // Members are destroyed in reverse order, so the store goes first, while the log and folder
    // its factory was given still exist.
    test::TempDir dir;
    CaptureLog log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreBatchTest, ABatchSetsEveryKeyWithItsTypeAndTheLastValueOfARepeatedKeyWins) {
    // Both keys start with the other type from the one the batch gives them, so the batch has to
    // replace the type as well as the value.
    store->SetString("_language_index", "stale text");
    store->SetInt("Save", 3);
    EXPECT_TRUE(store->SetMany({{"_language_index", 1},
                                {"_language", std::string("ru")},
                                {"Save", std::string("{\"coins_Data\":1}")},
                                {"_language", std::string("en")}}));
    // Read with no wait in between: a batch must be visible to the getters as soon as SetMany
    // returns.
    EXPECT_EQ(store->GetInt("_language_index", -1), 1);
    EXPECT_EQ(store->GetString("_language_index", "none"), "none") << "the int replaced the string";
    EXPECT_EQ(store->GetString("_language"), "en");
    EXPECT_EQ(store->GetString("Save"), "{\"coins_Data\":1}");
    // An empty batch counts as a success and logs nothing.
    EXPECT_TRUE(store->SetMany({}));
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreBatchTest,
    testing::Values(BatchStoreKind{"memory",
                                   [](const test::TempDir&, Log& log) -> std::unique_ptr<KeyValueStore> {
                                       return std::make_unique<MemoryStore>(&log);
                                   }},
                    BatchStoreKind{"sqlite",
                                   [](const test::TempDir& dir, Log& log) -> std::unique_ptr<KeyValueStore> {
                                       return SqliteStore::Open(dir.path() / "store.sqlite", log);
                                   }}),
    [](const testing::TestParamInfo<BatchStoreKind>& p) { return std::string(p.param.name); });

TEST(MemoryStoreBatch, ARefusedBatchChangesNothingAndSaysSo) {
    CaptureLog log;
    MemoryStore store(&log);
    store.SetString("_language", "en");
    // Switched on after the first write, so that "en" is there to be kept.
    store.failWrites = true;
    EXPECT_FALSE(store.SetMany({{"_language_index", 1}, {"_language", std::string("ru")}}));
    EXPECT_FALSE(store.HasKey("_language_index"));
    EXPECT_EQ(store.GetString("_language"), "en");
    // One error for the whole batch, though it holds two keys.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A statement that fails half way through a batch (here a trigger refuses the second key) takes the
// keys written before it back with it.
TEST(SqliteStoreBatch, AFailureInsideTheBatchRollsBackTheKeysBeforeIt) {
    test::TempDir dir;
    CaptureLog log;
    const auto file = dir.path() / "store.sqlite";
    auto store = SqliteStore::Open(file, log);
    store->SetInt("_language_index", 0);
    store->SetString("_language", "en");
    // Both rows must be on disk before the trigger exists, so that the batch updates "_language"
    // and an update is what the trigger watches for.
    ASSERT_TRUE(store->WaitSettled(10'000));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        char* error = nullptr;
        // RAISE(ABORT) undoes just the statement that hit it and leaves the transaction open. The
        // update of "_language_index" before it would stay unless the store rolls back.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER refuse BEFORE UPDATE ON kv WHEN NEW.key = '_language' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        sqlite3_close(raw);
    }
    // The result is not checked here; the failure is judged after the wait, from the values and
    // the log.
    store->SetMany({{"_language_index", 1}, {"_language", std::string("ru")}, {"Save", 1}});
    ASSERT_TRUE(store->WaitSettled(10'000));
    EXPECT_EQ(store->GetInt("_language_index", -1), 0);
    EXPECT_EQ(store->GetString("_language"), "en");
    EXPECT_FALSE(store->HasKey("Save"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("refused"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("\"_language_index\", \"_language\", \"Save\""), std::string::npos)
        << log.Errors()[0];

    // The store goes on working after the failed batch.
    EXPECT_TRUE(store->SetMany({{"_language_index", 1}, {"Save", 2}}));
    ASSERT_TRUE(store->WaitSettled(10'000));
    // The trigger is still in place, but this batch leaves out "_language". A count of zero shows
    // that nothing of the failed batch is still queued.
    EXPECT_EQ(store->WaitingWrites(), 0u);
    EXPECT_EQ(store->GetInt("_language_index"), 1);
}

}  // namespace
}  // namespace vx
