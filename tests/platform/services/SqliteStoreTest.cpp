/*
 * Drives the store against a real file in a temporary folder: round trips, closing, listing while
 * writes are pending, and files that cannot be used as they stand. Tests of persistence let one
 * store be destroyed and open another on the same path, so the values read must come from the
 * file. A raw connection goes round the store, either to inspect what was written or to plant rows
 * and damage. All stores opened in a test share one captured log, so a test clears it before
 * judging a later phase.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::RawDb;

class SqliteStoreTest : public testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open(int busyTimeoutMs = SqliteStore::kDefaultBusyTimeoutMs) {
        return SqliteStore::Open(file, log, busyTimeoutMs);
    }
    // Files in the folder whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        // Throws if the folder does not exist, so call it only after the test or a store has
        // created it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        // Directory order is unspecified. Sorting also puts a moved store before its own "-shm"
        // and "-wal" files, since a name sorts before its extensions.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above `file`, whose initializer uses it. The "data" subfolder does not exist at
    // first: tests that place files before opening a store create it themselves.
    test::TempDir dir;
    fs::path file = dir / "data/store.db";
    CaptureLog log;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenInTheAgreedFileLayout) {
    {
        auto store = Open();
        EXPECT_FALSE(store->InMemory());
        store->SetString("Save", "{\"coins_Data\":250}");
        store->SetInt("_language_index", 1);
        store->SetString("gone", "soon");
        store->DeleteKey("gone");
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("Save"), "{\"coins_Data\":250}");
    EXPECT_EQ(store->GetInt("_language_index"), 1);
    EXPECT_FALSE(store->HasKey("gone"));
    // The log covers both opens, so creating a new store has to be as silent as reopening one.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;

    RawDb raw(file);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    const std::string schema = raw.Text("SELECT sql FROM sqlite_master WHERE name = 'kv'");
    EXPECT_NE(schema.find("WITHOUT ROWID"), std::string::npos) << schema;
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM kv WHERE key = 'Save'"), "text");
    // typeof gives the storage class in the row, which shows that the int was not stored as text.
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM kv WHERE key = '_language_index'"), "integer");
}

// The quit's close waits for the writer; the writer also folds the journal into the file there, so
// the last connection's close on the quitting thread has nothing left to copy or sync.
TEST_F(SqliteStoreTest, ClosingLeavesTheJournalFoldedIntoTheFile) {
    auto store = Open();
    for (int i = 0; i < 20; ++i) {
        store->SetString("Save", "{\"coins_Data\":" + std::to_string(250 + i) + "}");
    }
    EXPECT_EQ(store->Close(1000), 0u);
    const fs::path journal = file.string() + "-wal";
    // The store is still alive here, so the journal file still exists; its zero length shows the
    // log was folded in and truncated before the last connection closed.
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_EQ(fs::file_size(journal), 0u);
    EXPECT_EQ(store->GetString("Save"), "{\"coins_Data\":269}");
    store.reset();
    EXPECT_EQ(Open()->GetString("Save"), "{\"coins_Data\":269}");
}

// The writer saves changes while the game lists its keys; a key saved in the middle of a listing
// must still be in it (an import removes every key the listing does not name).
TEST_F(SqliteStoreTest, AKeyTheWriterSavesWhileTheKeysAreListedIsListed) {
    auto store = Open();
    int missed = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string key = "k" + std::to_string(i);
        store->SetString(key, "v");
        // Listing straight after the write, with no wait, lets the writer's save fall before,
        // during or after the listing; 400 rounds give the overlap many chances.
        const std::vector<std::string> keys = store->Keys();
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            ++missed;
        }
    }
    EXPECT_EQ(missed, 0);
    // An exact count also catches a key listed twice.
    EXPECT_EQ(store->Keys().size(), 400u);
}

TEST_F(SqliteStoreTest, LargeValueRoundTripsAndPersists) {
    std::string big(1 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The period of 23 does not divide a power-of-two block, so neighbouring blocks differ:
        // 4096 % 23 is 2, and each 4096-byte block starts two letters after the one before. A lost
        // or swapped block would therefore show.
        big[i] = static_cast<char>('a' + i % 23);
    }
    Open()->SetString("Save", big);
    auto store = Open();
    EXPECT_EQ(store->GetString("Save"), big);
    store->SetString("Save", "small again");
    EXPECT_EQ(store->GetString("Save"), "small again");
}

TEST_F(SqliteStoreTest, ValuesOfOtherKindsReadAsTheDefault) {
    // Creates the file and the kv table that the raw insert below needs; the temporary store
    // closes at the end of the statement.
    Open()->SetInt("seed", 1);
    {
        RawDb raw(file);
        raw.Exec(
            "INSERT INTO kv VALUES ('huge', 4294967296), ('real', 1.5), ('blob', x'00ff'), ('null', NULL)");
    }
    auto store = Open();
    for (const char* key : {"huge", "real", "blob", "null"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        // -3 cannot be mistaken for a conversion: 4294967296 is 2^32 and would truncate to 0 in 32
        // bits, 1.5 would become 1 and NULL would become 0.
        EXPECT_EQ(store->GetInt(key, -3), -3) << key;
        EXPECT_EQ(store->GetString(key, "def"), "def") << key;
    }
    EXPECT_TRUE(log.Contains("\"huge\" holds 4294967296")) << "an int that does not fit is reported";
    EXPECT_EQ(store->GetInt("seed"), 1);
}

struct Damage {
    const char* name;
    // Spoils the store file at the given path (which may already hold a good store).
    void (*spoil)(const fs::path& file);
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// No database header at all, plus companion files that have to move together with the main one.
void SpoilWithGarbage(const fs::path& file) {
    test::WriteFile(file, std::string(5000, 'x'));
    test::WriteFile(fs::path(file.string() + "-wal"), "wal bytes");
    test::WriteFile(fs::path(file.string() + "-shm"), "shm bytes");
}

// A healthy database whose kv table has other columns, so only a look at the schema can reject it.
// Its 'Save' row must not show up in the fresh store.
void SpoilWithForeignTable(const fs::path& file) {
    RawDb raw(file);
    raw.Exec("CREATE TABLE kv (name TEXT, amount INTEGER); INSERT INTO kv VALUES ('Save', 3)");
}

void SpoilPages(const fs::path& file) {
    {
        RawDb raw(file);
        // DELETE mode keeps committed rows in the main file, so spoiling that one file is enough.
        // The single transaction spares a commit for each of the 200 inserts.
        raw.Exec(
            "PRAGMA journal_mode=DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY, value) WITHOUT ROWID; BEGIN");
        for (int i = 0; i < 200; ++i) {
            raw.Exec("INSERT INTO kv VALUES ('key" + std::to_string(i) + "', '" + std::string(100, 'v') +
                     "')");
        }
        raw.Exec("COMMIT");
    }
    std::string bytes = test::ReadFile(file);
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Keep the header page, wreck the table's pages.
    for (std::size_t i = 4096; i < bytes.size(); ++i) {
        // Page 1 still holds a valid header and schema, so the damage appears only when the table
        // itself is read. Each later page starts at a multiple of 4096, where this gives 3, which
        // is not a b-tree page type.
        bytes[i] = static_cast<char>(i * 7 + 3);
    }
    test::WriteFile(file, bytes);
}

class SqliteStoreDamageTest : public SqliteStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(SqliteStoreDamageTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(file.parent_path());
    GetParam().spoil(file);
    // Read before opening, because the open moves this file away.
    const std::string original = test::ReadFile(file);
    const bool hadWal = fs::exists(file.string() + "-wal");

    {
        auto store = Open();
        EXPECT_FALSE(store->InMemory());
        EXPECT_FALSE(store->HasKey("Save"));
        store->SetString("Save", "fresh record");
    }
    EXPECT_TRUE(log.Contains("is not a usable store")) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Contains("moved the unusable store to "));

    const auto asides = FilesStartingWith("store.db.corrupt-");
    ASSERT_FALSE(asides.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of bytes.
    EXPECT_TRUE(test::ReadFile(file.parent_path() / asides[0]) == original)
        << "the old file is kept byte for byte";
    if (hadWal) {
        // The companions take the full name of the moved file plus their suffix, so the set still
        // belongs together.
        EXPECT_EQ(asides, (std::vector<std::string>{asides[0], asides[0] + "-shm", asides[0] + "-wal"}));
        EXPECT_EQ(test::ReadFile(file.parent_path() / (asides[0] + "-wal")), "wal bytes");
        EXPECT_EQ(test::ReadFile(file.parent_path() / (asides[0] + "-shm")), "shm bytes");
    }

    log.Clear();
    EXPECT_EQ(Open()->GetString("Save"), "fresh record");
    EXPECT_TRUE(log.entries().empty()) << "the fresh store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreDamageTest,
                         testing::Values(Damage{"Garbage", SpoilWithGarbage},
                                         Damage{"ForeignTable", SpoilWithForeignTable},
                                         Damage{"DamagedPages", SpoilPages}),
                         [](const testing::TestParamInfo<Damage>& param) {
                             // Becomes part of the test's name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(param.param.name);
                         });

TEST_F(SqliteStoreTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirstCopy) {
    fs::create_directories(file.parent_path());
    test::WriteFile(file, "first broken file");
    // The temporary store is closed again at once, leaving its fresh file to be overwritten by the
    // second damage.
    Open();
    test::WriteFile(file, "second broken file");
    Open();

    const auto asides = FilesStartingWith("store.db.corrupt-");
    ASSERT_EQ(asides.size(), 2u) << testing::PrintToString(asides);
    std::vector<std::string> contents;
    for (const auto& name : asides) {
        contents.push_back(test::ReadFile(file.parent_path() / name));
    }
    // Compared as a set, since the names need not sort in the order the damage happened.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqliteStoreTest, PathThatCannotBeAFileFallsBackToMemoryAndLeavesItAlone) {
    fs::create_directories(file);  // a folder where the store file should be
    auto store = Open();
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(log.Contains("cannot open"));
    EXPECT_TRUE(log.Contains("in memory for this run"));
    EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty()) << "a file we cannot reach is not damaged";
    EXPECT_TRUE(fs::is_directory(file));

    store->SetString("Save", "kept for this run");
    store->SetInt("n", 3);
    EXPECT_EQ(store->GetString("Save"), "kept for this run");
    EXPECT_EQ(store->GetInt("n"), 3);
}

TEST_F(SqliteStoreTest, APipeInPlaceOfTheFileIsLeftAloneInsteadOfBlockingTheGame) {
    fs::create_directories(file.parent_path());
    // Only the journal's path is a pipe; the main file does not exist. Opening a pipe can block
    // until its other end is opened, so a regression may show as a hang instead of a failed check.
    ASSERT_EQ(::mkfifo((file.string() + "-wal").c_str(), 0600), 0);
    auto store = Open();
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(log.Contains("store.db-wal is not a regular file")) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(fs::is_fifo(file.string() + "-wal"));
}

TEST_F(SqliteStoreTest, AValueOverTheSizeLimitReadsAsTheDefaultAndCannotBeWritten) {
    Open()->SetString("Save", "small");
    {
        RawDb raw(file);
        // In SQLite's printf the precision of %c is a repeat count, so this builds a value one
        // byte over the limit inside the database, past the store's own check on writes.
        raw.Exec("INSERT INTO kv VALUES ('huge', printf('%.*c', " +
                 std::to_string(SqliteStore::kMaxValueBytes + 1) + ", 'x'))");
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("huge", "def"), "def");
    EXPECT_TRUE(log.Contains("failed to read key \"huge\"")) << testing::PrintToString(log.Errors());
    EXPECT_EQ(store->GetString("Save"), "small") << "the other keys read as before";

    log.Clear();
    store->SetMany({{"Save", std::string(SqliteStore::kMaxValueBytes + 1, 'y')}});
    // A refused write must settle too, or this wait would run out.
    ASSERT_TRUE(store->WaitSettled(10'000));
    EXPECT_EQ(store->GetString("Save"), "small") << "refused, not kept";
    EXPECT_TRUE(log.Contains("failed to write key \"Save\"")) << testing::PrintToString(log.Errors());
}

}  // namespace
}  // namespace vx
