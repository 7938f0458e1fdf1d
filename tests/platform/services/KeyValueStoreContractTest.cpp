// The behaviour every store shares, run against the memory store and the SQLite store alike, so the
// store game tests use cannot drift from the one players use.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/SqliteStore.h"

namespace vx {
namespace {

using namespace std::literals;

// One kind of store to test: the name labels its test runs, and make builds a new store. It is
// given the test's folder and log, though a store that lives in memory has no use for the folder.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const test::TempDir&, Log&)> make;
};

// GoogleTest finds this by argument lookup and prints the name in its messages; without it the
// parameter would show up as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Each test gets its own folder, log and store, so no key carries over to the next. The store is
// declared last and so destroyed first, while the folder and the log it was given still exist.
class StoreContractTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir, log); }
    // Any error logged during a test fails it, even if the values were right. The message is only
    // built on failure, so front() is not called on an empty list.
    void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }

    test::TempDir dir;
    CaptureLog log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContractTest, AbsentKeysGiveDefaults) {
    EXPECT_FALSE(store->HasKey("Save"));
    EXPECT_EQ(store->GetString("Save"), "");
    EXPECT_EQ(store->GetString("Save", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("_language_index"), 0);
    EXPECT_EQ(store->GetInt("_language_index", -1), -1);
}

// A key holds one value of one type. Reading it as the other type gives the caller's default, with
// no conversion, and setting it again replaces both value and type.
TEST_P(StoreContractTest, ValuesAreTypedAndSettingReplacesTheType) {
    store->SetString("lang", "ru");
    store->SetInt("index", 1);
    EXPECT_EQ(store->GetString("lang"), "ru");
    EXPECT_EQ(store->GetInt("lang", -7), -7) << "a string is not read as an int";
    EXPECT_EQ(store->GetInt("index"), 1);
    EXPECT_EQ(store->GetString("index", "def"), "def") << "an int is not read as a string";

    store->SetInt("lang", 5);
    EXPECT_EQ(store->GetInt("lang"), 5);
    EXPECT_EQ(store->GetString("lang", "none"), "none");
    store->SetString("index", "12");
    EXPECT_EQ(store->GetString("index"), "12");
    EXPECT_EQ(store->GetInt("index", -1), -1) << "digits in a string stay a string";
}

TEST_P(StoreContractTest, OverwriteAndDelete) {
    store->SetString("Save", "{\"coins_Data\":1}");
    store->SetString("Save", "{\"coins_Data\":2}");
    EXPECT_EQ(store->GetString("Save"), "{\"coins_Data\":2}");
    store->SetString("other", "kept");

    store->DeleteKey("Save");
    EXPECT_FALSE(store->HasKey("Save"));
    EXPECT_EQ(store->GetString("Save", "gone"), "gone");
    EXPECT_EQ(store->GetString("other"), "kept");
    store->DeleteKey("Save");  // deleting an absent key is harmless
    store->DeleteKey("never there");
    EXPECT_TRUE(store->HasKey("other"));
}

TEST_P(StoreContractTest, EmptyValuesAndIntExtremesAreValues) {
    store->SetString("empty", "");
    // An empty string is a stored value, not an absent key: HasKey is true and the default "def"
    // is not used.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "def"), "");
    for (int v : {0, -1, INT_MIN, INT_MAX}) {
        store->SetInt("n", v);
        // The default 42 is none of the values written, so a lost value cannot pass for a stored
        // one.
        EXPECT_EQ(store->GetInt("n", 42), v);
    }
}

TEST_P(StoreContractTest, KeysAreExactBytes) {
    // Near twins and characters special to SQL: case, outer spaces, a quote, the placeholder ? and
    // the LIKE wildcards % and _. The empty key counts as a key too.
    const std::string keys[] = {"",      "Save",      "save", " Save",
                                "Save ", "two words", "язык", "'; DROP TABLE kv; --",
                                "key?1", "%",         "_",    "\xF0\x9F\x8E\x81"};
    // Each key gets its own number, and all are written before any is read. If "Save" (2) and
    // "save" (3) were one key, reading "Save" would give 3.
    int i = 0;
    for (const std::string& key : keys) {
        store->SetInt(key, ++i);
    }
    i = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(store->HasKey(key)) << QuoteForLog(key);
        EXPECT_EQ(store->GetInt(key), ++i) << QuoteForLog(key);
    }
    EXPECT_FALSE(store->HasKey("SAVE"));
    store->DeleteKey("");
    EXPECT_FALSE(store->HasKey(""));
    EXPECT_TRUE(store->HasKey("Save"));
}

TEST_P(StoreContractTest, StringsKeepEveryByte) {
    // The s suffix keeps the text after the NUL, and \xFF\xFE is not valid UTF-8, so the store may
    // neither cut the value short nor repair it.
    const std::string value = "line1\r\nline2\0after nul \xFF\xFE"s + "русский";
    store->SetString("raw", value);
    EXPECT_EQ(store->GetString("raw"), value);
}

// What a key holds, read whatever its type, is what writing it back under another key keeps.
TEST_P(StoreContractTest, AValueReadAsStoredKeepsItsTypeAndBytes) {
    const std::string bytes = "{\0\xFF"s;
    store->SetString("text", bytes);
    store->SetString("empty", "");
    store->SetInt("number", INT_MIN);
    EXPECT_FALSE(store->GetStored("absent"));
    for (const char* key : {"text", "empty", "number"}) {
        SCOPED_TRACE(key);
        const std::optional<KeyValueStore::StoredValue> held = store->GetStored(key);
        ASSERT_TRUE(held);
        // The string_view compares the characters of the key, where == on two const char* would
        // compare addresses.
        EXPECT_STREQ(held->kind, std::string_view(key) == "number" ? "integer" : "text");
        // The held value is passed on as it is, so the copy has its type without the test naming
        // it.
        store->SetMany({{std::string(key) + ".kept", held->value}});
    }
    EXPECT_EQ(store->GetString("text.kept"), bytes);
    EXPECT_TRUE(store->HasKey("empty.kept"));
    // Had the number been kept as text, GetInt would give the default 1 here.
    EXPECT_EQ(store->GetInt("number.kept", 1), INT_MIN);
    store->DeleteKey("text");
    EXPECT_FALSE(store->GetStored("text"));
}

// Runs each test above once per store. The last argument turns the name into part of the test's
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    testing::Values(StoreKind{"Memory",
                              [](const test::TempDir&, Log& log) -> std::unique_ptr<KeyValueStore> {
                                  return std::make_unique<MemoryStore>(&log);
                              }},
                    StoreKind{"Sqlite",
                              [](const test::TempDir& dir, Log& log) -> std::unique_ptr<KeyValueStore> {
                                  // The database file lies in the test's own temporary folder, so
                                  // each test starts with an empty store.
                                  return SqliteStore::Open(dir / "store.db", log);
                              }}),
    [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vx
