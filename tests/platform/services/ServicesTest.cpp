/*
 * Svc() gives the currently installed set of service pointers, and these tests check that a scope
 * object swaps in its own set and puts the former one back when it ends. Each test starts or
 * finishes by checking that all pointers are null, so a set left behind would show.
 */
#include <gtest/gtest.h>

#include "platform/services/Services.h"

namespace vx {
namespace {

bool AllNull(const Services& s) {
    return !s.log && !s.store && !s.random && !s.resources && !s.device && !s.analytics && !s.urls;
}

TEST(ServicesTest, ScopedServicesNestAndRestore) {
    ASSERT_TRUE(AllNull(Svc())) << "nothing is installed between tests";
    CaptureLog outerLog;
    CaptureLog innerLog;
    MemoryStore store;
    {
        // Members not named in the braces are null, here everything after the store.
        ScopedServices outer(Services{&outerLog, &store});
        EXPECT_EQ(Svc().log, &outerLog);
        {
            ScopedServices inner(Services{&innerLog});
            EXPECT_EQ(Svc().log, &innerLog);
            EXPECT_EQ(Svc().store, nullptr) << "the whole set is replaced, not merged";
        }
        EXPECT_EQ(Svc().log, &outerLog);
        EXPECT_EQ(Svc().store, &store);
    }
    EXPECT_TRUE(AllNull(Svc()));
}

TEST(ServicesTest, TestServicesInstallAWorkingSet) {
    {
        TestServices t;
        Services& s = Svc();
        EXPECT_EQ(s.log, &t.log);
        EXPECT_EQ(s.store, &t.store);
        EXPECT_EQ(s.random, &t.random);
        EXPECT_EQ(s.resources, &t.resources);
        EXPECT_EQ(s.device, &t.device);
        EXPECT_EQ(s.analytics, &t.analytics);
        EXPECT_EQ(s.urls, &t.urls);

        EXPECT_EQ(s.device->UiLanguage(), "en");
        // Both generators are at their first draw from seed 1, so a draw made earlier in this test
        // would break the match.
        EXPECT_EQ(s.random->NextU32(), Random(1).NextU32());
        // The forced failure shows that the store reports to the log of the same set.
        t.store.failWrites = true;
        s.store->SetString("Save", "x");
        EXPECT_TRUE(t.log.Contains("failed to write key \"Save\""))
            << "store failures land in the captured log";
        s.analytics->CustomEvent("Common Box");
        s.urls->Open("https://a");
        EXPECT_EQ(t.analytics.events().size(), 1u);
        EXPECT_EQ(t.urls.opened().size(), 1u);
    }
    EXPECT_TRUE(AllNull(Svc()));
}

}  // namespace
}  // namespace vx
