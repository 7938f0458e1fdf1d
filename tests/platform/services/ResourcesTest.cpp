/*
 * Checks that named content loads the same way from a folder, from fixed values in memory and from
 * a zip archive, and that OpenContent picks the folder or archive reader for a path. The tests
 * build real files, pipes, links and archives in a temporary folder, then ask for them by relative
 * path. A missing resource gives nullopt and leaves the log empty, while a refused one gives
 * nullopt and an error, so many cases check the result and the log together. The archive cases
 * also damage or forge bytes after writing, to reach failures a well-formed archive would not
 * show.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "tests/support/ZipMaker.h"

namespace vx {
namespace {

using namespace std::literals;

// Members are initialised in the order they are declared, and resources uses both dir and log, so
// it must stay last. The fixture does not create the content folder; the tests add files after
// resources is built, so lookups have to go to the disk at load time.
class FileResourcesTest : public testing::Test {
protected:
    test::TempDir dir;
    CaptureLog log;
    FileResources resources{dir / "content", &log};
};

TEST_F(FileResourcesTest, ReadsBytesAsTheyAre) {
    // The s suffix keeps the text after the nul. Carriage returns, a second equals sign, a
    // non-ASCII letter and the nul must all come back unchanged.
    const std::string text = "HOME=home\r\nA=B=C\n\xd0\xb4\0tail"s;
    test::WriteFile(dir / "content/Languages/en.txt", text);
    EXPECT_EQ(resources.LoadText("Languages/en.txt"), text);
    EXPECT_EQ(resources.ContentRoot(), dir / "content");
}

TEST_F(FileResourcesTest, TxtIsTriedOnlyForAPathWithoutExtensionAndWithoutAPlainFile) {
    test::WriteFile(dir / "content/Languages/en.txt", "en file");
    test::WriteFile(dir / "content/Languages/ru", "plain ru");
    test::WriteFile(dir / "content/Languages/ru.txt", "ru file");
    // This file exists so that the lookup of data.json below would find something if .txt were
    // added after an existing extension.
    test::WriteFile(dir / "content/data.json.txt", "not this");

    EXPECT_EQ(resources.LoadText("Languages/en"), "en file");
    EXPECT_EQ(resources.LoadText("Languages/ru"), "plain ru") << "the plain file wins";
    EXPECT_EQ(resources.LoadText("data.json"), std::nullopt) << "a path with an extension gets no .txt";
    EXPECT_EQ(resources.LoadText("Languages/de"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Languages"), std::nullopt) << "a folder is not a resource";
    EXPECT_TRUE(log.entries().empty()) << "missing files are the caller's business";
}

TEST_F(FileResourcesTest, PathsOutsideTheContentFolderAreRefused) {
    // The file really exists next to the content folder, so a nullopt for it cannot simply mean
    // that it was not found.
    test::WriteFile(dir / "secret.txt", "outside");
    test::WriteFile(dir / "content/a/b.txt", "inside");
    // Any ".." is refused, even in a/../b.txt, which would stay inside the folder. "../secret"
    // tries the same escape through the .txt fallback. The last path carries a nul: cut there, as
    // a C string would be, it would name the existing a/b.txt.
    const std::string refused[] = {"../secret.txt", "../secret", "a/../../secret.txt",
                                   "a/../b.txt",    "a/..",      (dir / "secret.txt").string(),
                                   "/etc/passwd",   "",          "a/b.txt\0x"s};
    for (const std::string& path : refused) {
        EXPECT_EQ(resources.LoadText(path), std::nullopt) << QuoteForLog(path);
    }
    // Missing files log nothing, so nine errors for nine paths show that these were refused and
    // not just looked up in vain.
    EXPECT_EQ(log.Errors().size(), std::size(refused)) << "each refusal is logged";
    // A "." step is harmless to the result and accepted, unlike "..".
    EXPECT_EQ(resources.LoadText("a/./b.txt"), "inside");
    EXPECT_EQ(resources.LoadText("a/b"), "inside");
}

TEST_F(FileResourcesTest, FilesOverTheLimitAreRefused) {
    // The limit is inclusive: exactly kMaxBytes loads, and one byte more does not.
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
    // The name ends like an ordinary sound file, but the check looks at what the link leads to,
    // hence "a device" in the message below.
    std::filesystem::create_symlink("/dev/zero", dir / "content/Sounds/zero.ogg");
    EXPECT_EQ(resources.LoadText("Sounds/pipe.ogg"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Sounds/zero.ogg"), std::nullopt);
    EXPECT_TRUE(log.Contains("pipe.ogg: a pipe, not a regular file")) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Contains("zero.ogg: a device, not a regular file"))
        << testing::PrintToString(log.Errors());

    std::string error;
    // Called directly, the function hands its reason back through error and leaves logging to the
    // caller.
    EXPECT_EQ(ReadRegularFile(dir / "content/Sounds", 100, error), std::nullopt);
    EXPECT_EQ(error, "a folder, not a file");
    test::WriteFile(dir / "content/small.bin", "12345");
    // Five bytes pass a limit of 5 and fail a limit of 4, and the message names the limit that was
    // given.
    EXPECT_EQ(ReadRegularFile(dir / "content/small.bin", 5, error), "12345");
    EXPECT_EQ(ReadRegularFile(dir / "content/small.bin", 4, error), std::nullopt);
    EXPECT_EQ(error, "larger than 4 bytes");
    EXPECT_EQ(ReadRegularFile(dir / "content/none.bin", 4, error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FixtureResourcesTest, ReturnsExactlyWhatWasSet) {
    FixtureResources resources;
    resources.Set("Languages/en", "HOME=home");
    // Setting a name again replaces the earlier value.
    resources.Set("Languages/en", "HOME=start");
    resources.Set("empty", "");
    EXPECT_EQ(resources.LoadText("Languages/en"), "HOME=start");
    // An empty text is a found resource, distinct from nullopt.
    EXPECT_EQ(resources.LoadText("empty"), "");
    // Names must match exactly here: there is no .txt fallback in either direction.
    EXPECT_EQ(resources.LoadText("Languages/en.txt"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Languages/ru"), std::nullopt);
    EXPECT_TRUE(resources.ContentRoot().empty());
}

// The same content in one archive: what a folder gives, an archive gives, and what a folder refuses
// an archive refuses too.
class ZipResourcesTest : public testing::Test {
protected:
    // Writes the entries to the fixture's archive path and opens the result. Null can mean that
    // writing failed or that opening was refused; the first also records a test failure, so a test
    // expecting a refusal cannot pass because its archive was never made.
    std::unique_ptr<ZipResources> Make(const std::vector<test::ZipEntry>& entries, std::string& error) {
        if (!test::WriteZip(file, entries, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return ZipResources::Open(file, &log, error);
    }
    test::TempDir dir;
    CaptureLog log;
    // Built from dir, so it must be declared after it.
    std::filesystem::path file = dir / "content.zip";
};

TEST_F(ZipResourcesTest, ReadsEntriesAsAFolderWould) {
    using Kind = test::ZipEntry::Kind;
    const std::string text = "HOME=home\r\n\xd0\xb4\0tail"s;
    std::string error;
    auto zip = Make({{"Languages/", "", Kind::Folder},
                     {"Languages/en.txt", text},
                     {"Languages/ru", "plain ru"},
                     {"Languages/ru.txt", "ru file"},
                     {"a/b.txt", "inside"},
                     {"empty.bin", ""}},
                    error);
    ASSERT_NE(zip, nullptr) << error;
    // The .txt fallback works on entry names as it does on files, and the nul and the carriage
    // return survive packing.
    EXPECT_EQ(zip->LoadText("Languages/en"), text);
    EXPECT_EQ(zip->LoadText("Languages/ru"), "plain ru") << "the plain entry wins";
    EXPECT_EQ(zip->LoadText("a/./b.txt"), "inside");
    EXPECT_EQ(zip->LoadText("empty.bin"), "");
    EXPECT_EQ(zip->LoadText("Languages"), std::nullopt) << "a folder is not a resource";
    EXPECT_EQ(zip->LoadText("Languages/de"), std::nullopt);
    EXPECT_TRUE(log.entries().empty()) << "missing entries are the caller's business";
    // Read takes its own limit, inclusive again: "inside" is 6 bytes, so 6 succeeds and 5 fails.
    EXPECT_EQ(zip->Read("a/b.txt", 6, error), "inside");
    EXPECT_EQ(zip->Read("a/b.txt", 5, error), std::nullopt);
    EXPECT_EQ(error, "larger than 5 bytes");
    // Where names the archive and the entry together, joined by a colon.
    EXPECT_EQ(zip->Where("a/b.txt"), file.string() + ":a/b.txt");
    // An archive has no folder on disk to point to, so the root is empty.
    EXPECT_TRUE(zip->ContentRoot().empty());

    // Read through OpenContent as the game opens its --content-dir: a folder, an archive, neither.
    test::WriteFile(dir / "folder/x.txt", "from the folder");
    auto folder = OpenContent(dir / "folder", &log, error);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->LoadText("x"), "from the folder");
    auto archive = OpenContent(file, &log, error);
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->LoadText("a/b"), "inside");
    // A path that does not exist gives null and the system's reason in error.
    EXPECT_EQ(OpenContent(dir / "nowhere", &log, error), nullptr);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(ZipResourcesTest, FoldersLinksAndEntriesOverTheLimitAreRefusedWithAReason) {
    using Kind = test::ZipEntry::Kind;
    std::string error;
    // The requests below leave out .txt, so the link and the folder are reached through the
    // fallback, and the log names the entry it landed on.
    auto zip = Make({{"Languages/en.txt", "/etc/passwd", Kind::Link},
                     {"Languages/ru.txt", "", Kind::Folder},
                     {"limit.txt", std::string(Resources::kMaxBytes, 'a')},
                     {"over.txt", std::string(Resources::kMaxBytes + 1, 'a')}},
                    error);
    ASSERT_NE(zip, nullptr) << error;
    EXPECT_EQ(zip->LoadText("Languages/en"), std::nullopt);
    EXPECT_TRUE(log.Contains("Languages/en.txt: a symbolic link, not a regular file"))
        << testing::PrintToString(log.Errors());
    // A folder found under the .txt name is logged, whereas asking for the plain folder
    // "Languages" in the test above leaves the log empty.
    EXPECT_EQ(zip->LoadText("Languages/ru"), std::nullopt);
    EXPECT_TRUE(log.Contains("Languages/ru.txt: a folder, not a file"))
        << testing::PrintToString(log.Errors());
    const auto atLimit = zip->LoadText("limit");
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->size(), Resources::kMaxBytes);
    EXPECT_EQ(zip->LoadText("over"), std::nullopt);
    EXPECT_TRUE(log.Contains("over.txt: larger than"));
    // Paths a folder refuses are refused here too, each logged once.
    log.Clear();
    // The log was cleared just before because the refusals above already left errors in it; the
    // count below must come from these six paths alone.
    const std::string refused[] = {"../secret.txt", "a/../../x", "/etc/passwd", "", "a\\..\\x", "a\0x"s};
    for (const std::string& path : refused) EXPECT_EQ(zip->LoadText(path), std::nullopt) << QuoteForLog(path);
    EXPECT_EQ(log.Errors().size(), std::size(refused));
}

// An entry whose stored size says little but which unpacks to far more (a zip bomb) is read no further
// than one byte past the limit; one whose stored size is past the limit is not unpacked at all.
TEST_F(ZipResourcesTest, AnEntryLyingAboutItsSizeIsReadNoFurtherThanTheLimit) {
    std::string error;
    // 40u << 20 is 41943040 zero bytes, which pack into very little; big.txt really holds 4 bytes.
    ASSERT_TRUE(
        test::WriteZip(file, {{"bomb.txt", std::string(40u << 20, '\0')}, {"big.txt", "tiny"}}, error))
        << error;
    // A stated size of 100 passes a check against the 1048576-byte limit, so this entry can be
    // stopped only by counting what comes out while unpacking.
    ASSERT_TRUE(test::ForgeZipSize(file, "bomb.txt", 100));
    // The opposite lie: the stated size is far over the limit though the content is tiny, so the
    // refusal comes from the header alone.
    ASSERT_TRUE(test::ForgeZipSize(file, "big.txt", 0xFFFFFF00u));
    auto zip = ZipResources::Open(file, &log, error);
    ASSERT_NE(zip, nullptr) << error;
    EXPECT_EQ(zip->Read("bomb.txt", 1u << 20, error), std::nullopt);
    EXPECT_EQ(error, "larger than 1048576 bytes") << "unpacked past its stored size, up to the limit";
    EXPECT_EQ(zip->Read("big.txt", 1u << 20, error), std::nullopt);
    EXPECT_EQ(error, "larger than 1048576 bytes");
}

// Archives that are not to be read at all: an entry named outside the content, a file that is no
// archive, one cut short or with its directory damaged, a pipe standing where the archive should be.
TEST_F(ZipResourcesTest, ArchivesWithEntriesOutsideTheContentOrDamagedAreRefusedWhole) {
    // says is a fragment the error must contain, so each refusal is tied to its own cause.
    struct Case {
        std::vector<test::ZipEntry> entries;
        std::string says;
    };
    const Case outside[] = {
        {{{"ok.txt", "x"}, {"../x", "escape"}}, "\"../x\" is refused (leaves the content folder)"},
        {{{"a/../../x", "escape"}}, "leaves the content folder"},
        {{{"/etc/x", "absolute"}}, "is refused (absolute)"},
        {{{"..\\x", "escape"}}, "contains a backslash"}};
    // The first case pairs a good entry with a bad one: a single bad name is enough to refuse the
    // whole archive at opening, before anything is asked for.
    for (const Case& c : outside) {
        std::string error;
        EXPECT_EQ(Make(c.entries, error), nullptr) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    std::string error;
    ASSERT_TRUE(test::WriteZip(file, {{"a.txt", std::string(5000, 'a')}, {"b.txt", "bee"}}, error)) << error;
    const std::string whole = test::ReadFile(file);
    // These four bytes mark an entry's record in the zip central directory, the table a reader
    // uses to find the entries.
    const std::size_t directory = whole.find("PK\x01\x02");
    ASSERT_NE(directory, std::string::npos);
    std::string scrambled = whole;
    // The marker itself is left alone. Bytes 10 to 39 of the record are overwritten, which covers
    // the packing method, checksum, sizes and name length.
    for (std::size_t i = directory + 10; i < directory + 40 && i < scrambled.size(); ++i)
        scrambled[i] = '\xff';
    // A zip file keeps its directory and end record at the tail, so cutting it in half loses what
    // a reader needs to open it.
    const std::pair<std::string, std::string> damaged[] = {
        {"not an archive at all", "not a readable zip archive"},
        {whole.substr(0, whole.size() / 2), "not a readable zip archive"},
        {scrambled, "not a readable zip archive"},
    };
    for (const auto& [bytes, says] : damaged) {
        test::WriteFile(file, bytes);
        EXPECT_EQ(ZipResources::Open(file, &log, error), nullptr);
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // mkfifo fails on a path that exists, so the last damaged archive has to go first.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Nobody writes to this pipe, so a plain open for reading would block; OpenContent must tell
    // from the file type that it is not content.
    EXPECT_EQ(OpenContent(file, &log, error), nullptr);
    EXPECT_NE(error.find("not a folder or an archive file"), std::string::npos) << error;
}

// The entry's contents damaged after its headers (a flipped byte in the deflated data): the read fails
// with a reason rather than handing out wrong bytes.
TEST_F(ZipResourcesTest, AnEntryDamagedInsideFailsItsRead) {
    std::string error;
    std::string text;
    // The varied numbers pack poorly compared with a repeated letter, so the packed data makes up
    // most of the archive and a point a quarter of the way in falls inside it.
    for (int i = 0; i < 4000; ++i) text += std::to_string(i * 7919 % 1000) + ",";
    ASSERT_TRUE(test::WriteZip(file, {{"data.txt", text}}, error)) << error;
    std::string bytes = test::ReadFile(file);
    // The local header is 30 bytes and the name "data.txt" adds 8. XOR with a nonzero value is
    // certain to change the byte.
    bytes[30 + 8 + bytes.size() / 4] ^= 0x55;  // past the local header and its name
    test::WriteFile(file, bytes);
    auto zip = ZipResources::Open(file, &log, error);
    // Opening still succeeds because the directory is intact; the damage shows only when the entry
    // is unpacked.
    ASSERT_NE(zip, nullptr) << error;
    EXPECT_EQ(zip->Read("data.txt", 1u << 20, error), std::nullopt);
    EXPECT_NE(error.find("cannot be unpacked"), std::string::npos) << error;
}

}  // namespace
}  // namespace vx
