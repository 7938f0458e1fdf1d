/*
 * Checks the round trip of a progress file: a store saves its keys, Export copies them into a file
 * that stands alone, and Read turns that file back into rows or names the problem with it.
 * ReplaceAll, tested last, swaps the whole content of an open store for a given set of entries.
 * RawDb works on the same files behind the store's back, to plant content and to see what really
 * reached the disk. Each test therefore waits for the store to settle, or closes it, before the
 * file is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "platform/services/StoreFile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::RawDb;

class StoreFileTest : public testing::Test {
protected:
    test::TempDir dir;
    // The fixture does not create the "data" folder, so the tests also rely on the store being
    // able to open in a folder that does not exist yet.
    fs::path storeFile = dir / "data/store.sqlite";
    CaptureLog log;
};

TEST_F(StoreFileTest, ExportCopiesWhatTheOpenStoreSavedAndReadsBackEveryKindOfValue) {
    auto store = SqliteStore::Open(storeFile, log);
    store->SetMany({{"Save", std::string("{\"coins_Data\":5}")}, {"_language_index", 1}});
    ASSERT_TRUE(store->WaitSettled(2000));
    // Adds a blob and a real number directly, beside the text and the integer saved by the store.
    // The wait above ensures that the kv table is already in the file.
    RawDb(storeFile).Exec("INSERT INTO kv VALUES ('odd', x'00ff'), ('real', 1.5)");

    std::string error;
    const fs::path target = dir / "out/progress.vexasave";
    ASSERT_TRUE(StoreFile::Export(storeFile, target, error)) << error;
    // No partly written file may stay behind under the temporary name once the export has
    // succeeded.
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    // The store plays on, untouched by the export.
    store->SetInt("_language_index", 0);
    ASSERT_TRUE(store->WaitSettled(2000));

    const StoreFile::ReadResult read = StoreFile::Read(target);
    ASSERT_EQ(read.problem, StoreFile::Problem::None) << read.message;
    // Two rows come from the batch and two from the raw insert. The indexes below rely on byte
    // order of the keys: "S" (0x53), "_" (0x5f), "o" (0x6f), "r" (0x72).
    ASSERT_EQ(read.rows.size(), 4u);
    EXPECT_EQ(read.rows[0].first, "Save");
    EXPECT_EQ(std::get<std::string>(read.rows[0].second.value), "{\"coins_Data\":5}");
    EXPECT_EQ(read.rows[1].first, "_language_index");
    EXPECT_EQ(std::get<int>(read.rows[1].second.value), 1);  // as it was when exported
    EXPECT_STREQ(read.rows[2].second.kind, "blob");
    // The length is given because the first byte is zero; without it the literal would end there
    // and make an empty string.
    EXPECT_EQ(std::get<std::string>(read.rows[2].second.value), std::string("\0\xff", 2));
    EXPECT_STREQ(read.rows[3].second.kind, "real");
    // Stamped as the game's, and a file that stands alone (no journal to carry beside it).
    RawDb copy(target);
    EXPECT_EQ(copy.Text("PRAGMA application_id"), std::to_string(StoreFile::kApplicationId));
    EXPECT_EQ(copy.Text("PRAGMA user_version"), std::to_string(StoreFile::kFormat));
    EXPECT_EQ(copy.Text("PRAGMA journal_mode"), "delete");
}

// The file is opened by a URI: bytes that mean something there ("?" a query, "#" a fragment, "%" an
// escape) still name the file itself.
TEST_F(StoreFileTest, ReadFindsTheFileWhateverItsPathHolds) {
    auto store = SqliteStore::Open(storeFile, log);
    store->SetString("Save", "{}");
    ASSERT_TRUE(store->WaitSettled(2000));
    // Taken as a URI without escaping, this folder would be read as "a bA": "%41" decodes to "A"
    // and "#" ends the path.
    const fs::path odd = dir / "a b%41#?x=1&y" / "p.vexasave";
    std::string error;
    ASSERT_TRUE(StoreFile::Export(storeFile, odd, error)) << error;
    const StoreFile::ReadResult read = StoreFile::Read(odd);
    EXPECT_EQ(read.problem, StoreFile::Problem::None) << read.message;
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].first, "Save");
}

TEST_F(StoreFileTest, ExportReplacesAnEarlierFileAndRefusesAMissingStore) {
    std::string error;
    // No store has been opened yet, so there is no file to export, and the refusal must not leave
    // a target behind.
    EXPECT_FALSE(StoreFile::Export(storeFile, dir / "x.vexasave", error));
    EXPECT_NE(error.find("no progress is stored"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "x.vexasave"));

    auto store = SqliteStore::Open(storeFile, log);
    store->SetString("Save", "first");
    ASSERT_TRUE(store->WaitSettled(2000));
    ASSERT_TRUE(StoreFile::Export(storeFile, dir / "x.vexasave", error)) << error;
    store->SetString("Save", "second");
    ASSERT_TRUE(store->WaitSettled(2000));
    ASSERT_TRUE(StoreFile::Export(storeFile, dir / "x.vexasave", error)) << error;
    const StoreFile::ReadResult read = StoreFile::Read(dir / "x.vexasave");
    // One row holding "second" shows that the later export replaced the file rather than failing
    // on it or adding to it.
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(read.rows[0].second.value), "second");
}

TEST_F(StoreFileTest, ReadRefusesWhatIsNotTheGamesProgress) {
    const fs::path file = dir / "in.vexasave";
    struct Case {
        const char* what;
        std::function<void()> make;
        StoreFile::Problem problem;
    };
    // Each entry builds its input when the loop calls make, not here. The bare header has all 16
    // bytes of the SQLite signature, its closing zero included, so it gets past the check that
    // refuses plain text and counts as damaged.
    const Case cases[] = {
        {"missing", [] {}, StoreFile::Problem::Missing},
        {"a folder", [&] { fs::create_directories(file); }, StoreFile::Problem::Missing},
        {"empty", [&] { test::WriteFile(file, ""); }, StoreFile::Problem::Empty},
        {"text", [&] { test::WriteFile(file, "coins=1000000\n"); }, StoreFile::Problem::NotSqlite},
        {"a header alone", [&] { test::WriteFile(file, std::string("SQLite format 3\0", 16)); },
         StoreFile::Problem::Damaged},
        {"cut short",
         [&] {
             {
                 // The inner block closes this database before its bytes are read below.
                 RawDb db(dir / "whole.db");
                 db.Exec("CREATE TABLE kv (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
                 // About 100 KB of values spreads the table over many pages, so half of the file
                 // keeps a valid header but lacks pages it refers to.
                 for (int i = 0; i < 200; ++i)
                     db.Exec("INSERT INTO kv VALUES ('k" + std::to_string(i) + "', '" +
                             std::string(500, 'x') + "')");
             }
             const std::string bytes = test::ReadFile(dir / "whole.db");
             test::WriteFile(file, bytes.substr(0, bytes.size() / 2));
         },
         StoreFile::Problem::Damaged},
        {"another program's tables", [&] { RawDb(file).Exec("CREATE TABLE notes (body TEXT)"); },
         StoreFile::Problem::Foreign},
        {"another program's id",
         [&] {
             // The kv table is present here, so the id alone makes the file foreign.
             RawDb db(file);
             db.Exec("CREATE TABLE kv (key TEXT PRIMARY KEY, value)");
             db.Exec("PRAGMA application_id=1234");
         },
         StoreFile::Problem::Foreign},
        {"a newer game's",
         [&] {
             // Table and id both match, which leaves the version, one above kFormat, as the reason
             // to refuse.
             RawDb db(file);
             db.Exec("CREATE TABLE kv (key TEXT PRIMARY KEY, value)");
             db.Exec("PRAGMA application_id=" + std::to_string(StoreFile::kApplicationId));
             db.Exec("PRAGMA user_version=" + std::to_string(StoreFile::kFormat + 1));
         },
         StoreFile::Problem::FutureFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Clears what the previous case left, which may be a folder. The error code overload keeps
        // a failed removal from throwing.
        fs::remove_all(file, ec);
        c.make();
        const StoreFile::ReadResult read = StoreFile::Read(file);
        EXPECT_EQ(read.problem, c.problem) << read.message;
        // A refused file gives no rows at all, not even those that could be read, and its message
        // names the file.
        EXPECT_TRUE(read.rows.empty());
        EXPECT_NE(read.message.find(file.string()), std::string::npos) << read.message;
        // Read-only: nothing is made beside the file.
        EXPECT_FALSE(fs::exists(file.string() + "-shm"));
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

TEST_F(StoreFileTest, ReplaceAllMakesTheEntriesTheWholeStoreInOneWrite) {
    auto store = SqliteStore::Open(storeFile, log);
    // Of these three saved keys the replacement overwrites "Save" and must drop the other two.
    store->SetMany({{"Save", std::string("old")}, {"Save.unreadable", std::string("x")}, {"n", 1}});
    ASSERT_TRUE(store->WaitSettled(2000));
    store->SetString("kept.in.memory", "y");  // a change the writer may not have saved yet
    // There is deliberately no wait before this call: the pending write must be dropped too, and
    // not land after the replacement.
    ASSERT_TRUE(store->ReplaceAll({{"Save", std::string("new")}, {"_language", std::string("ru")}}));
    EXPECT_EQ(store->GetString("Save"), "new");
    EXPECT_FALSE(store->HasKey("n"));
    EXPECT_FALSE(store->HasKey("kept.in.memory"));
    // Closing the store first means that the raw read sees its final content, with no write still
    // to come.
    store.reset();
    RawDb raw(storeFile);
    // The inner query sorts because group_concat promises no order by itself; "S" sorts before
    // "_".
    EXPECT_EQ(raw.Text("SELECT group_concat(key, ',') FROM (SELECT key FROM kv ORDER BY key)"),
              "Save,_language");
}

}  // namespace
}  // namespace vx
