// The collection and the player's progress with the real program: a first run names the player,
// browses the collection and a skirmer's panel, and everything it changed is there at the next start,
// after a quit and after the game was killed outright.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "characters/SkirmerCatalogue.h"
#include "platform/services/Resources.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using e2e::Picture;
using e2e::RunGame;
using e2e::TempFolder;

// Loaded at the first call and kept until the program ends, so the reference stays valid and the
// tests share one catalogue. They take names and counts from it, so these need not be written into
// the scripts.
const SkirmerCatalogue& Catalogue() {
    static const SkirmerCatalogue catalogue =
        SkirmerCatalogue::Load(vx::FileResources(std::filesystem::path(VX_SOURCE_DIR) / "content"));
    return catalogue;
}

// Makes the folder if needed but not the file. The name may also be just the beginning of a file
// name, as the first test uses it.
std::filesystem::path Screen(const std::string& name) {
    auto dir = std::filesystem::path(VX_BINARY_DIR) / "e2e-screens";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The first run's name screen: a name, the box ticked (Done is disabled before), Done.
std::string GiveAName(const std::string& name) {
    // Returns script lines to put in front of others; they leave the game on the main menu. The
    // name goes into the script as it stands, so it must not hold a line break, which would cut
    // the command in two, or a quote, which would upset the last check.
    return "expect Login active\n"
           "expect TopBar inactive\n"
           "expect btn_done disabled\n"
           "tap inputField\n"
           "type " +
           name +
           "\n"
           "tap agreement_box\n"
           "expect btn_done enabled\n"
           "tap btn_done\n"
           "wait 0.5\n"
           "expect Main_menu active\n"
           "expect TopBar active\n"
           "expect PlayerName_text text \"" +
           name + "\"\n";
}

// Two runs share one folder, and that folder is all that passes between them: what the second run
// expects can only come from what the first one kept.
TEST(CollectionRun, AFirstRunIsNamedBrowsesTheCollectionAndTheNextRunKeepsEverything) {
    const SkirmerCatalogue& c = Catalogue();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list of problems.
    ASSERT_TRUE(c.ok()) << c.problems.front();
    // Relies on the catalogue's order: the first skirmer is owned from the start and the second is
    // not.
    const std::string starter = c.skirmers.at(0).name, locked = c.skirmers.at(1).name;
    // One owned out of all: with 12 skirmers this is 1/12. The script looks for it between > and
    // <, so a label reading 11/12 does not pass.
    const std::string fraction = "1/" + std::to_string(c.skirmers.size());
    auto dir = TempFolder("collection");
    // A common beginning for the pictures' paths; inventory.png and info.png are added to it in
    // the script and again when they are read.
    const std::string shot = Screen("collection-").string();
    // The owned skirmer's panel must offer the upgrade and hide the note about boxes, and the
    // locked one's must do the opposite. The coins and the music are changed last, to give the
    // next run something to find besides the name.
    auto first = RunGame(dir,
                         GiveAName("Mira") +
                             "tap btn_Inventory\n"
                             "wait 0.6\n"
                             "expect skirmer_count contains \">" +
                             fraction +
                             "<\"\n"
                             "screenshot " +
                             shot +
                             "inventory.png\n"
                             "tap " +
                             starter +
                             "\n"
                             "wait 0.6\n"
                             "expect Skirmer_infoPanel active\n"
                             "expect Inventory inactive\n"
                             "expect Text_skirmerName text \"" +
                             starter +
                             "\"\n"
                             "expect text_pwNeeds text \"0/20\"\n"
                             "expect Upgrade_button active\n"
                             "expect PaPanel_unlockSkirmerFromBoxes inactive\n"
                             "screenshot " +
                             shot +
                             "info.png\n"
                             "tap /Canvas/Panels/Skirmer_infoPanel/btn_back\n"
                             "wait 0.4\n"
                             "expect Inventory active\n"
                             "tap " +
                             locked +
                             "\n"
                             "wait 0.6\n"
                             "expect PaPanel_unlockSkirmerFromBoxes active\n"
                             "expect Upgrade_button inactive\n"
                             "tap /Canvas/Panels/Skirmer_infoPanel/btn_home\n"
                             "wait 0.4\n"
                             // More coins (the debug panel), and the music switched off.
                             "tap btn_debug\n"
                             "wait 0.4\n"
                             "tap debug_coins\n"
                             "tap btn_close\n"
                             "wait 0.4\n"
                             "expect coinValue text \"13.5K\"\n"
                             "tap menu_btn\n"
                             "wait 0.6\n"
                             "tap btn_Settings\n"
                             "wait 0.4\n"
                             "tap Btn_music\n"
                             "expect BackgroundMusic paused\n"
                             "quit\n",
                         "--offscreen --debug --lang en --seed 5");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The script only asks for the pictures; whether anything was drawn is judged here, after the
    // game has ended.
    for (const char* name : {"inventory.png", "info.png"}) {
        Picture p(shot + name);
        ASSERT_TRUE(p.ok()) << name;
        EXPECT_GT(p.DistinctColours(100, 440, 880, 600), 40) << name << ": the tiles or the card are drawn";
    }

    // Started without --debug, so the debug button must be gone while the coins it gave remain.
    auto next = RunGame(dir,
                        "expect Main_menu active\n"
                        "expect Login inactive\n"
                        "expect TopBar active\n"
                        "expect PlayerName_text text \"Mira\"\n"
                        "expect coinValue text \"13.5K\"\n"
                        "expect BackgroundMusic paused\n"
                        "expect btn_debug inactive\n"
                        "quit\n",
                        "--headless --lang en");
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

// Killed (SIGKILL: no quit steps, no pause) as soon as the last change is in the store, the game still
// has them all. The next start waits until the killed game is gone: until then it holds the folder.
TEST(CollectionRun, AGameKilledRightAfterAChangeStillHasItAtTheNextStart) {
    auto dir = TempFolder("killed");
    // The long wait keeps the game running after its last change, so that only the kill can end
    // it.
    e2e::Background killed(dir, GiveAName("Kit") +
                                    "tap menu_btn\n"
                                    "wait 0.6\n"
                                    "tap btn_Settings\n"
                                    "wait 0.4\n"
                                    "tap Btn_music\n"
                                    "wait 86400\n");
    // Turning the music off is the script's last change, so once musicOff is stored the name,
    // given earlier, should be there too. is_object comes first because value() throws on anything
    // but an object, such as a record that could not be parsed.
    const bool changed = e2e::WaitFor([&dir] {
        const nlohmann::json record =
            nlohmann::json::parse(e2e::PeekStored(dir / "data" / "store.sqlite", "Save"), nullptr, false);
        return record.is_object() && record.value("musicOff", false);
    });
    // The game is killed before the result of the wait is checked. A failed ASSERT leaves the test
    // at once, and in this order it does so with the game already stopped.
    ASSERT_EQ(killed.Kill(SIGKILL), e2e::Background::Killed(SIGKILL)) << "the game ended before the kill";
    ASSERT_TRUE(changed) << e2e::ReadFile(dir / "err.txt");

    auto next = RunGame(dir,
                        "expect Main_menu active\n"
                        "expect PlayerName_text text \"Kit\"\n"
                        "expect BackgroundMusic paused\n"
                        "quit\n",
                        "--headless --lang en");
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

// Content that breaks an authoring rule stops the game before it starts: exit code 2 and one line a
// problem, naming the file, the entry and the field.
TEST(CollectionRun, AFaultyCatalogueOrPriceTableStopsTheGameWithOneLineAProblem) {
    // Puts three separate mistakes into one copy of the content and starts the game once, so the
    // checks at the end also show that the first problem does not hide the others.
    auto dir = TempFolder("badcontent");
    const std::filesystem::path content = dir / "content";
    // The build's own content stays as it is for the other tests.
    std::filesystem::copy(std::filesystem::path(VX_BINARY_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const SkirmerCatalogue& c = Catalogue();
    ASSERT_TRUE(c.ok());
    const std::string second = c.skirmers.at(1).name;
    // Replaces the first match only. A failed ASSERT returns from the lambda and not from the
    // test, and it needs a function that returns nothing, so the lambda has no result.
    auto replaceIn = [](const std::filesystem::path& file, const std::string& from, const std::string& to) {
        std::string text = e2e::ReadFile(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The unnamed stream is closed at the end of this statement, so the next reader finds the
        // whole text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    // The second skirmer gets a rating of 7, and its portrait is taken away; row 1 needs 25 points.
    const std::filesystem::path skirmers = content / "Skirmers" / "skirmers.json";
    // Must match the file's own spacing and field order, with offence_num straight after the name.
    // The name is part of the search because every skirmer may have the same field.
    const std::string entry = "\"name\": \"" + second + "\", \"offence_num\": ";
    const std::string text = e2e::ReadFile(skirmers);
    const size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos);
    // Takes one character more than the entry, which is the old rating's single digit. A rating of
    // 3, for example, is cut out with its field and put back as 7, and what follows it is
    // untouched.
    replaceIn(skirmers, text.substr(at, entry.size() + 1), entry + "7");
    // The catalogue still names the portrait; only its picture is missing, so this is a problem
    // between two files and not within one.
    std::filesystem::remove(content / "sprites" / (c.skirmers.at(1).PortraitFace + ".svg"));
    // The first match is in the row with index 1, as the expected line below says.
    replaceIn(content / "Skirmers" / "upgrade_costs.json", "\"needPoints\": 20", "\"needPoints\": 25");

    auto run = RunGame(dir, "quit\n", "--headless --lang en --content-dir '" + content.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Each line is looked for on its own, so their order does not matter. The second skirmer's
    // name and portrait come from the catalogue, so the lines follow it when the skirmers change.
    for (const std::string& line :
         {"Skirmers/skirmers.json:" + second + ".offence_num: must be a whole number from 0 to 5, not 7",
          "Skirmers/skirmers.json:" + second + ".PortraitFace: no sprite \"" + c.skirmers.at(1).PortraitFace +
              "\" (sprites/" + c.skirmers.at(1).PortraitFace + ".svg)",
          std::string(
              "Skirmers/upgrade_costs.json:upgradeCost_List[1].needPoints: must be 20 (every skirmer starts "
              "needing 20 power points), not 25")})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
}

}  // namespace
