#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/SvgDiskCache.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

SurfacePtr Filled(int w, int h, uint32_t argb) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, argb);
    return s;
}

TEST(SvgDiskCache, TheFolderStaysWithinItsBudgetDroppingWhatWasUsedLongestAgo) {
    const fs::path dir = fs::temp_directory_path() / ("vx-svgcache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SvgDiskCache cache(dir);
    const auto now = fs::file_time_type::clock::now();
    const std::string docs[] = {"<svg id='old'/>", "<svg id='mid'/>", "<svg id='new'/>"};
    for (int i = 0; i < 3; ++i) {
        SurfacePtr s = Filled(16, 16, 0xFF102030u + static_cast<uint32_t>(i));
        ASSERT_TRUE(cache.Store(docs[i], *s));
        fs::last_write_time(cache.EntryPath(docs[i], 16, 16), now - std::chrono::hours(3 - i));
    }
    // Reading the oldest counts as using it: the middle one is now the one used longest ago.
    ASSERT_NE(cache.Load(docs[0], 16, 16), nullptr);
    const fs::path orphan = dir / "0000000000000000-16x16.px.tmp99",
                   writing = dir / "0000000000000001-16x16.px.tmp98";
    std::ofstream(orphan) << "x";
    std::ofstream(writing) << "x";
    fs::last_write_time(orphan, now - std::chrono::hours(1));

    const std::uintmax_t entry = fs::file_size(cache.EntryPath(docs[0], 16, 16));
    EXPECT_EQ(cache.Prune(2 * entry + entry / 2), 2 * entry);
    EXPECT_TRUE(fs::exists(cache.EntryPath(docs[0], 16, 16)));
    EXPECT_FALSE(fs::exists(cache.EntryPath(docs[1], 16, 16)));
    EXPECT_TRUE(fs::exists(cache.EntryPath(docs[2], 16, 16)));
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(writing));  // another run may be writing it now

    EXPECT_EQ(cache.Prune(0), 0u);
    EXPECT_EQ(cache.Load(docs[2], 16, 16), nullptr);
    // A cache that is switched off, or whose folder cannot be made, stores nothing and reads nothing.
    SurfacePtr s = Filled(4, 4, 0xFFFFFFFFu);
    EXPECT_FALSE(SvgDiskCache({}).Store(docs[0], *s));
    EXPECT_FALSE(SvgDiskCache(writing / "sub").Store(docs[0], *s));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vx
