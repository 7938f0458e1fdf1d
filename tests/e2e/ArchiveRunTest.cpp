// The real program reading its content from one archive, as a phone package holds it: the main path
// played from the build's content.zip (a name, a box opened through, the collection) with every
// picture, font and sound found in it, `validate` and `simulate` reading it too, and archives the game
// must not use (an entry named outside the content, a zip bomb, a link or a folder where a file is
// expected, a damaged file) ending the start with a clear message and status 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/Resources.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using e2e::Picture;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;
using Kind = vx::test::ZipEntry::Kind;

const fs::path kArchive = fs::path(VX_BINARY_DIR) / "content.zip";

// A copy of the build's archive in `dir`: the game can read its content from nowhere else.
fs::path CopyArchive(const fs::path& dir) {
    const fs::path copy = dir / "content.zip";
    fs::copy_file(kArchive, copy, fs::copy_options::overwrite_existing);
    return copy;
}

TEST(ArchiveRun, TheMainPathPlaysFromTheArchiveWithEverythingFoundInIt) {
    auto dir = TempFolder("archive-play");
    const fs::path archive = CopyArchive(dir);
    const fs::path shot = dir / "inventory.png";
    std::string script =
        "tap inputField\ntype Ann\ntap agreement_box\ntap btn_done\nwait 0.5\n"
        "expect Main_menu active\n"
        "tap box_coin_chest\nexpect box_obj active\nexpect BoxSound playing\ntap box_obj\n";
    for (int i = 0; i < 9; ++i) script += "key Space\n";
    script +=
        "expect Main_menu active\n"
        "tap btn_Inventory\nwait 0.6\nexpect Inventory active\n"
        "screenshot " +
        shot.string() + "\nquit\n";
    auto run =
        RunGame(dir, script,
                "--offscreen --size 540x960 --lang en --seed 11 --content-dir '" + archive.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Every sprite, both faces and each clip came out of the archive: nothing was missing or refused.
    const std::string log = ReadFile(dir / "data" / "vexabox.log");
    for (const char* trouble : {"cannot read", "not drawn", "cannot load clip", "font ", "resources:"})
        EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << " in:\n" << log;
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    EXPECT_GE(p.DistinctColours(100, 560, 880, 400), 40) << "the collection's cards are drawn";
    EXPECT_GE(p.DistinctColours(0, 0, 1080, 180), 40) << "the top bar is drawn";
}

TEST(ArchiveRun, ValidateAndSimulateReadTheArchive) {
    auto dir = TempFolder("archive-tools");
    const fs::path archive = CopyArchive(dir);
    auto valid = e2e::RunProgram(dir, "validate --content-dir '" + archive.string() + "'");
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    EXPECT_NE(valid.err.find("is valid"), std::string::npos) << valid.err;
    auto sim = e2e::RunProgram(dir, "simulate royal_chest --openings 2000 --jobs 1 --content-dir '" +
                                        archive.string() + "' --plot '" + (dir / "chart.png").string() + "'");
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_FALSE(sim.out.empty());
    EXPECT_TRUE(fs::is_regular_file(dir / "chart.png")) << sim.err;
    // The same refusals as the game's: a damaged archive is not content.
    std::ofstream(dir / "bad.zip", std::ios::binary) << "PK\x03\x04 cut short";
    for (const std::string tool : {"validate", "simulate royal_chest --openings 10"}) {
        auto bad = e2e::RunProgram(dir, tool + " --content-dir '" + (dir / "bad.zip").string() + "'");
        EXPECT_EQ(bad.exitCode, 2) << tool;
        EXPECT_NE(bad.err.find("not a readable zip archive"), std::string::npos) << tool << ": " << bad.err;
    }
}

TEST(ArchiveRun, AnArchiveTheGameMustNotUseEndsTheStartWithStatus2) {
    struct Case {
        const char* what;
        std::vector<vx::test::ZipEntry> entries;  // added to (or replacing those of) the real archive
        const char* says;
    };
    const std::string bomb(vx::Resources::kMaxBytes + 1, '\0');
    const Case cases[] = {
        {"an entry named outside", {{"../x", "escape"}}, "\"../x\" is refused"},
        {"an absolute entry", {{"/tmp/x", "escape"}}, "\"/tmp/x\" is refused"},
        {"a zip bomb", {{"Languages/en.txt", bomb}}, "Languages/en.txt: larger than"},
        {"a link for a file", {{"Boxes/boxes.json", "/etc/passwd", Kind::Link}}, "a symbolic link"},
        {"a folder for a file", {{"Skirmers/skirmers.json", "", Kind::Folder}}, "a folder, not a file"},
    };
    auto dir = TempFolder("archive-bad");
    for (const Case& c : cases) {
        std::string error;
        const fs::path bad = dir / "bad.zip";
        ASSERT_TRUE(vx::test::WriteZip(bad, c.entries, error, kArchive)) << error;
        fs::remove_all(dir / "data");
        auto run = RunGame(dir, "quit\n", "--headless --lang en --content-dir '" + bad.string() + "'");
        EXPECT_EQ(run.exitCode, 2) << c.what;
        const std::string log = ReadFile(dir / "data" / "vexabox.log");
        EXPECT_NE(log.find(c.says), std::string::npos) << c.what << ":\n" << log;
    }
    // The bomb's entry also lies about its size: it is read no further than the limit.
    {
        std::string error;
        const fs::path bad = dir / "bad.zip";
        ASSERT_TRUE(
            vx::test::WriteZip(bad, {{"Languages/en.txt", std::string(64u << 20, 'a')}}, error, kArchive));
        ASSERT_TRUE(vx::test::ForgeZipSize(bad, "Languages/en.txt", 12));
        fs::remove_all(dir / "data");
        auto run = RunGame(dir, "quit\n", "--headless --lang en --content-dir '" + bad.string() + "'");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("Languages/en.txt: larger than"),
                  std::string::npos);
    }
    // A damaged file: cut short, so its directory is gone.
    const std::string whole = ReadFile(kArchive);
    std::ofstream(dir / "cut.zip", std::ios::binary) << whole.substr(0, whole.size() / 2);
    fs::remove_all(dir / "data");
    auto run =
        RunGame(dir, "quit\n", "--headless --lang en --content-dir '" + (dir / "cut.zip").string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(ReadFile(dir / "data" / "vexabox.log").find("not a readable zip archive"), std::string::npos);
}

}  // namespace
