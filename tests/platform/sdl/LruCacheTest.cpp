#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/LruCache.h"

namespace vx {
namespace {

TEST(LruCacheTest, EvictsTheLeastRecentlyUsedByCountAndByCost) {
    LruCache<std::string, int> cache(3, 100);
    cache.Insert("a", 1, 10);
    cache.Insert("b", 2, 10);
    cache.Insert("c", 3, 10);
    ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent
    cache.Insert("d", 4, 10);             // over the count: "b" goes
    EXPECT_EQ(cache.Peek("b"), nullptr);
    EXPECT_EQ(*cache.Peek("a"), 1);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.cost(), 30u);

    cache.Insert("big", 5, 85);  // over the cost: the oldest go until it fits
    EXPECT_EQ(cache.Peek("c"), nullptr);
    EXPECT_EQ(cache.Peek("a"), nullptr);
    EXPECT_NE(cache.Peek("d"), nullptr);
    EXPECT_EQ(cache.cost(), 95u);

    cache.Insert("huge", 6, 500);  // alone over the cap, but the newest entry is kept
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.Peek("huge"), 6);
}

TEST(LruCacheTest, ReplacingAndErasingKeepTheCostRightAndFreeValues) {
    auto tracked = std::make_shared<int>(7);
    LruCache<int, std::shared_ptr<int>> cache(4);
    cache.Insert(1, tracked, 5);
    cache.Insert(1, std::make_shared<int>(8), 3);
    EXPECT_EQ(tracked.use_count(), 1);  // the replaced value was destroyed
    EXPECT_EQ(cache.cost(), 3u);
    EXPECT_TRUE(cache.Erase(1));
    EXPECT_FALSE(cache.Erase(1));
    EXPECT_EQ(cache.cost(), 0u);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(LruCacheTest, TrimStopsAtWhatIsHeldAndGuessesGoFirst) {
    // Values are the frame that last used them; the current frame's are held.
    LruCache<std::string, int> cache(static_cast<std::size_t>(-1));
    cache.Insert("old", 1, 10);
    cache.Insert("older-but-used", 1, 10);
    cache.Insert("now", 2, 10);
    *cache.Find("older-but-used") = 2;
    cache.InsertLeastRecent("guess", 0, 10);  // behind everything, and nothing evicted for it
    EXPECT_EQ(cache.cost(), 40u);
    const auto held = [](int frame) { return frame == 2; };
    EXPECT_EQ(cache.Trim(100, 15, held), 2u);  // the guess, then "old"; then a held one stops it
    EXPECT_EQ(cache.Peek("guess"), nullptr);
    EXPECT_EQ(cache.Peek("old"), nullptr);
    EXPECT_EQ(cache.cost(), 20u);  // still over, but all of it is held
    EXPECT_EQ(cache.Trim(1, 1000, held), 0u);
    EXPECT_EQ(cache.Trim(1, 1000, [](int) { return false; }), 1u);  // by count, once nothing is held
    EXPECT_NE(cache.Peek("older-but-used"), nullptr);
}

}  // namespace
}  // namespace vx
