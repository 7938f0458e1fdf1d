/*
 * Checks the switch that makes the memory store refuse writes, so that callers can be tested
 * against a failing store. A refused call changes nothing and is logged by key if a log is set;
 * reads go on as usual.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"

namespace vx {
namespace {

TEST(MemoryStoreTest, FailingWritesKeepOldValuesAndLogTheKeyNotTheValue) {
    CaptureLog log;
    MemoryStore store(&log);
    store.SetString("Save", "old record");
    store.SetInt("_language_index", 1);
    ASSERT_EQ(store.size(), 2u);

    store.failWrites = true;
    store.SetString("Save", "new secret record");
    store.SetInt("_language_index", 0);
    store.SetString("fresh", "x");
    store.DeleteKey("Save");

    EXPECT_EQ(store.GetString("Save"), "old record");
    EXPECT_EQ(store.GetInt("_language_index"), 1);
    EXPECT_FALSE(store.HasKey("fresh"));
    EXPECT_EQ(store.size(), 2u);
    const auto errors = log.Errors();
    // One error for each refused call, in call order: index 0 is the first SetString and index 3
    // the DeleteKey.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("failed to write key \"Save\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[3].find("failed to delete key \"Save\""), std::string::npos) << errors[3];
    EXPECT_FALSE(log.Contains("new secret record"));

    store.failWrites = false;
    store.DeleteKey("Save");
    EXPECT_FALSE(store.HasKey("Save"));
    // The count is still 4, so the delete that worked logged no error.
    EXPECT_EQ(log.Errors().size(), 4u);
}

TEST(MemoryStoreTest, LogCanBeSetLaterAndFailuresWithoutALogAreSilent) {
    MemoryStore store;
    store.failWrites = true;
    store.SetInt("a", 1);  // no log: just refused
    EXPECT_FALSE(store.HasKey("a"));

    CaptureLog log;
    store.SetLog(&log);
    store.SetInt("a", 1);
    EXPECT_TRUE(log.Contains("failed to write key \"a\""));
}

}  // namespace
}  // namespace vx
