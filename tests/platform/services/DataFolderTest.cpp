#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

TEST(DataFolderTest, ChoiceFromEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/vexabox"},
        {"", "/home/p", "/home/p/.local/share/vexabox"},
        {"relative/data", "/home/p", "/home/p/.local/share/vexabox"},
        {"", "", "./vexabox-data"},
        {"", "not/absolute", "./vexabox-data"},
        {"/xdg", "", "/xdg/vexabox"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolderFrom(c.xdg, c.home), std::filesystem::path(c.expected))
            << c.xdg << " | " << c.home;
    }
    EXPECT_FALSE(DefaultDataFolder().empty());
}

TEST(DataFolderTest, EnsureFolderCreatesNestedFoldersAndReportsWhatIsInTheWay) {
    test::TempDir dir;
    CaptureLog log;
    EXPECT_TRUE(EnsureFolder(dir / "a/b/c", log));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(EnsureFolder(dir / "a/b/c", log)) << "an existing folder is fine";
    EXPECT_TRUE(log.entries().empty());

    test::WriteFile(dir / "file", "x");
    EXPECT_FALSE(EnsureFolder(dir / "file", log));
    EXPECT_FALSE(EnsureFolder(dir / "file/sub", log));
    EXPECT_FALSE(EnsureFolder("", log));
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("cannot create " + (dir / "file").string()));
}

}  // namespace
}  // namespace vx
