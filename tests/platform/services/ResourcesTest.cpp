/*
 * The tests place files under a temporary content folder and check which paths FileResources turns
 * into bytes and which it answers with nullopt. Two kinds of nullopt are told apart through the
 * captured log: a missing file leaves no entry, while a refused path, an oversized file or a
 * non-regular file leaves a reason. ReadRegularFile is also called directly with small limits, and
 * FixtureResources is checked as the in-memory counterpart that does no path lookup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace vx {
namespace {

using namespace std::literals;

class FileResourcesTest : public testing::Test {
protected:
    test::TempDir dir;
    CaptureLog log;
    // Built from dir and the address of log, so it has to stay declared after both.
    FileResources resources{dir / "content", &log};
};

TEST_F(FileResourcesTest, ReadsBytesAsTheyAre) {
    // The s suffix keeps the length of the literal, so the zero byte and the text after it are
    // part of the string; a plain literal would end at the zero.
    const std::string text = "HOME=home\r\nA=B=C\n\xd0\xb4\0tail"s;
    test::WriteFile(dir / "content/Languages/en.txt", text);
    EXPECT_EQ(resources.LoadText("Languages/en.txt"), text);
    EXPECT_EQ(resources.ContentRoot(), dir / "content");
}

TEST_F(FileResourcesTest, TxtIsTriedOnlyForAPathWithoutExtensionAndWithoutAPlainFile) {
    test::WriteFile(dir / "content/Languages/en.txt", "en file");
    test::WriteFile(dir / "content/Languages/ru", "plain ru");
    test::WriteFile(dir / "content/Languages/ru.txt", "ru file");
    test::WriteFile(dir / "content/data.json.txt", "not this");

    EXPECT_EQ(resources.LoadText("Languages/en"), "en file");
    EXPECT_EQ(resources.LoadText("Languages/ru"), "plain ru") << "the plain file wins";
    EXPECT_EQ(resources.LoadText("data.json"), std::nullopt) << "a path with an extension gets no .txt";
    EXPECT_EQ(resources.LoadText("Languages/de"), std::nullopt);
    // The name has no extension, so Languages.txt is a candidate too, but neither it nor a plain
    // file exists.
    EXPECT_EQ(resources.LoadText("Languages"), std::nullopt) << "a folder is not a resource";
    EXPECT_TRUE(log.entries().empty()) << "missing files are the caller's business";
}

TEST_F(FileResourcesTest, PathsOutsideTheContentFolderAreRefused) {
    test::WriteFile(dir / "secret.txt", "outside");
    test::WriteFile(dir / "content/a/b.txt", "inside");
    // A path with a parent step is refused even where it would stay inside, as in a/../b.txt. The
    // entry ../secret would reach secret.txt if .txt were added before the path is judged. The
    // last entry needs its s suffix: cut at the zero byte it would be a/b.txt, which exists.
    const std::string refused[] = {"../secret.txt", "../secret", "a/../../secret.txt",
                                   "a/../b.txt",    "a/..",      (dir / "secret.txt").string(),
                                   "/etc/passwd",   "",          "a/b.txt\0x"s};
    for (const std::string& path : refused) {
        EXPECT_EQ(resources.LoadText(path), std::nullopt) << QuoteForLog(path);
    }
    EXPECT_EQ(log.Errors().size(), std::size(refused)) << "each refusal is logged";
    EXPECT_EQ(resources.LoadText("a/./b.txt"), "inside");
    EXPECT_EQ(resources.LoadText("a/b"), "inside");
}

TEST_F(FileResourcesTest, FilesOverTheLimitAreRefused) {
    // The limit is inclusive: exactly kMaxBytes loads and one byte more doesn't.
    test::WriteFile(dir / "content/limit.txt", std::string(FileResources::kMaxBytes, 'a'));
    test::WriteFile(dir / "content/over.txt", std::string(FileResources::kMaxBytes + 1, 'a'));
    const auto atLimit = resources.LoadText("limit");
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->size(), FileResources::kMaxBytes);
    EXPECT_EQ(resources.LoadText("over"), std::nullopt);
    EXPECT_TRUE(log.Contains("larger than"));
}

// A pipe would block a plain read until something writes to it, and /dev/zero never ends: both are
// refused at once, with a reason, as is a file that grew past the limit.
TEST_F(FileResourcesTest, OnlyRegularFilesAreReadAndNothingElseIsWaitedOn) {
    std::filesystem::create_directories(dir / "content/Sounds");
    ASSERT_EQ(::mkfifo((dir / "content/Sounds/pipe.ogg").c_str(), 0600), 0);
    // The link itself sits inside the content folder, and the reason logged below names a device,
    // so it is the link's target that gets judged.
    std::filesystem::create_symlink("/dev/zero", dir / "content/Sounds/zero.ogg");
    EXPECT_EQ(resources.LoadText("Sounds/pipe.ogg"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Sounds/zero.ogg"), std::nullopt);
    EXPECT_TRUE(log.Contains("pipe.ogg: a pipe, not a regular file")) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Contains("zero.ogg: a device, not a regular file"))
        << testing::PrintToString(log.Errors());

    std::string error;
    EXPECT_EQ(ReadRegularFile(dir / "content/Sounds", 100, error), std::nullopt);
    EXPECT_EQ(error, "a folder, not a file");
    test::WriteFile(dir / "content/small.bin", "12345");
    // Five bytes pass a limit of 5 and fail a limit of 4, and the message quotes the limit rather
    // than the file's size.
    EXPECT_EQ(ReadRegularFile(dir / "content/small.bin", 5, error), "12345");
    EXPECT_EQ(ReadRegularFile(dir / "content/small.bin", 4, error), std::nullopt);
    EXPECT_EQ(error, "larger than 4 bytes");
    EXPECT_EQ(ReadRegularFile(dir / "content/none.bin", 4, error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FixtureResourcesTest, ReturnsExactlyWhatWasSet) {
    FixtureResources resources;
    resources.Set("Languages/en", "HOME=home");
    resources.Set("Languages/en", "HOME=start");
    resources.Set("empty", "");
    EXPECT_EQ(resources.LoadText("Languages/en"), "HOME=start");
    // An empty text is a value that was set, distinct from the nullopt of an unknown name.
    EXPECT_EQ(resources.LoadText("empty"), "");
    // Names match exactly here, with no .txt step in either direction, unlike FileResources.
    EXPECT_EQ(resources.LoadText("Languages/en.txt"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Languages/ru"), std::nullopt);
    EXPECT_TRUE(resources.ContentRoot().empty());
}

}  // namespace
}  // namespace vx
