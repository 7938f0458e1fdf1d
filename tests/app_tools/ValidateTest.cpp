// `vexabox validate` on the shipped content and on copies of it broken one way each: every kind of
// problem gives its line and exit code 1; content that cannot be read gives 2; and the game itself
// refuses to start on broken content with the same lines.
#include <gtest/gtest.h>

#include "app/designer/Validate.h"
#include "tests/app_tools/ToolsTestSupport.h"

namespace {

using namespace tools_test;

// Passes `content` as the `--content-dir` option and the built program's own content folder as the
// separate second argument. It runs through RunTool, so no process starts: `exitCode` is the value
// Validate::Run returns, and the output is read back from temporary files.
Output RunValidate(const std::filesystem::path& content) {
    return RunTool([&](std::FILE* out, std::FILE* err) {
        return Validate::Run({"--content-dir", content.string()}, kProgramContent, out, err);
    });
}

// One way of breaking the content: replace a text in a file (or remove the file when `from` is empty).
struct Breakage {
    // Shown in a failure's trace, but also compared in the loop below: the case called "a key
    // given twice" is the one that leaves ru.txt alone, so renaming that case changes what it
    // does.
    const char* name;
    // Relative to the content folder. The exact spelling "Languages/en.txt" also makes the loop
    // repeat the edit in ru.txt.
    const char* file;
    // Only the first occurrence of `from` is replaced, so it must be long enough to hit the
    // intended entry first; that is why some cases include the neighbouring field. With an empty
    // `from` the file is deleted and `to` is not used.
    std::string from, to;
    std::string line;  // the problem line validate must print (the whole line, or its start with "...")
};

// Looks for `line` among the lines of `out`, either as a whole line or, when it ends in "...", as
// a start. "scene:/Canvas/..." therefore matches any line that begins with "scene:/Canvas/", but
// not one that merely contains it further on.
bool HasLine(const std::string& out, const std::string& line) {
    std::istringstream lines(out);
    std::string l;
    // The length must exceed 3 so that a bare "..." is compared literally; as a prefix it would be
    // empty and match whatever line came first.
    const bool prefix = line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0;
    while (std::getline(lines, l))
        if (prefix ? l.rfind(line.substr(0, line.size() - 3), 0) == 0 : l == line) return true;
    return false;
}

}  // namespace

// The source folder is checked here, not the built copy. Standard output must be wholly empty, so
// even a line printed with exit code 0 fails the test; text on the error stream is shown only when
// the exit code is wrong.
TEST(Validate, TheShippedContentIsValid) {
    const Output o = RunValidate(kSourceContent);
    EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
    EXPECT_EQ(o.out, "");
}

TEST(Validate, EachKindOfProblemGivesItsLine) {
    // Each expected line names the entry that the first match of `from` falls in. Reordering the
    // shipped boxes or skirmers, or changing the quoted values, can move or lose that match, and
    // the case must then be updated with the content.
    const Breakage cases[] = {
        {"amount range upside down", "Boxes/boxes.json", "\"CoinChance_values\": [60, 180]",
         "\"CoinChance_values\": [180, 60]",
         "Boxes/boxes.json:coin_chest.CoinChance_values: the lowest (180) is above the highest (60)"},
        {"amount below its minimum", "Boxes/boxes.json", "\"CoinChance_values\": [60, 180]",
         "\"CoinChance_values\": [0, 180]",
         "Boxes/boxes.json:coin_chest.CoinChance_values: the lowest must be..."},
        {"chance above 100", "Boxes/boxes.json", "\"coinChance\": 100, \"CoinMax_num\": 2",
         "\"coinChance\": 101, \"CoinMax_num\": 2",
         "Boxes/boxes.json:coin_chest.coinChance: must be a whole number from 0 to 100, not 101"},
        {"unknown price type", "Boxes/boxes.json", "\"PriceType\": \"Gem\"", "\"PriceType\": \"Diamond\"",
         "Boxes/boxes.json:gem_chest.PriceType: must be \"Coin\", \"Gem\" or \"VexaBox\", not the text "
         "\"Diamond\""},
        {"box name used twice", "Boxes/boxes.json", "\"name\": \"gem_chest\"", "\"name\": \"coin_chest\"",
         "Boxes/boxes.json:boxes[2].name: \"coin_chest\" is already the name of boxes[1]"},
        {"box icon missing", "sprites/box_royal_chest.svg", "", "",
         "Boxes/boxes.json:royal_chest.Icon: no sprite \"box_royal_chest\" (sprites/box_royal_chest.svg)"},
        {"rating above 5", "Skirmers/skirmers.json", "\"offence_num\": 2, \"defence_num\": 3",
         "\"offence_num\": 6, \"defence_num\": 3",
         "Skirmers/skirmers.json:Tobbo.offence_num: must be a whole number from 0 to 5, not 6"},
        {"unknown rarity", "Skirmers/skirmers.json", "\"Rarity\": \"Epic\"", "\"Rarity\": \"Epik\"",
         "Skirmers/skirmers.json:Obsidra.Rarity: must be a rarity (\"Common\", \"Rare\", \"SuperRare\", "
         "\"Epic\", \"Mythic\", \"Legendary\" or \"Chromatic\"), not the text \"Epik\""},
        {"unknown fighter type", "Skirmers/skirmers.json", "\"FighterType\": \"Tank\"",
         "\"FighterType\": \"Tonk\"", "Skirmers/skirmers.json:Tobbo.FighterType: must be a fighter type..."},
        {"no skin", "Skirmers/skirmers.json", "\"Skins\": [\"sk_tobbo_body\"]", "\"Skins\": []",
         "Skirmers/skirmers.json:Tobbo.Skins..."},
        {"skin sprite missing", "sprites/sk_tobbo_body.svg", "", "", "Skirmers/skirmers.json:Tobbo.Skins..."},
        {"voice clip missing", "sounds/voice_tobbo_1.ogg", "", "", "Skirmers/skirmers.json:Tobbo.voice..."},
        {"skirmer name used twice", "Skirmers/skirmers.json", "\"name\": \"Fizzwick\"", "\"name\": \"Tobbo\"",
         "Skirmers/skirmers.json:skirmers[1].name: \"Tobbo\" is already the name of skirmers[0]"},
        {"price table row 1 not 20 points", "Skirmers/upgrade_costs.json", "\"needPoints\": 20",
         "\"needPoints\": 25", "Skirmers/upgrade_costs.json:upgradeCost_List[1].needPoints: must be 20..."},
        {"price table too short", "Skirmers/upgrade_costs.json", "\n  {\"price\": 0, \"needPoints\": 0},", "",
         "Skirmers/upgrade_costs.json:..."},
        {"offer with an unknown currency", "Shop/offers.json", "\"costType\": \"coin\"",
         "\"costType\": \"gold\"",
         "Shop/offers.json:coins_small.costType: must be \"gem\" or \"coin\" (the currency received), "
         "not the text \"gold\""},
        {"bonus link not a web link", "Shop/bonuses.json", "\"url\": \"https://itch.io/jams\"",
         "\"url\": \"ftp://itch.io/jams\"",
         "Shop/bonuses.json:bonus_jams.url: must be an http or https link..."},
        {"bonus picture missing", "sprites/icon_bonus_jams.svg", "", "",
         "Shop/bonuses.json:bonus_jams.name: no sprite \"icon_bonus_jams\" (sprites/icon_bonus_jams.svg) for "
         "its picture"},
        {"a key only in English", "Languages/ru.txt",
         "\nmenu_shop=", "\nmenu_shop_old=", "Languages/ru.txt:menu_shop: missing (Languages/en.txt has it)"},
        {"a key given twice", "Languages/en.txt",
         "\nmenu_shop=", "\nmenu_shop=Shop\nmenu_shop=", "Languages/en.txt:line ..."},
        {"a toast key in neither file", "Languages/en.txt", "\ninsufficient_gems=", "\nunused_en=",
         "Languages/en.txt:insufficient_gems: missing (used by boxes/Box.cpp:..."},
        {"a description in neither file", "Languages/en.txt", "\nd_Tobbo=", "\nd_Tobbo_en=",
         "Languages/en.txt:d_Tobbo: missing (used by Skirmers/skirmers.json:Tobbo.name (its description))"},
        {"a box title in neither file", "Languages/en.txt", "\nbox_gem_chest=", "\nbox_gem_chest_en=",
         "Languages/en.txt:box_gem_chest: missing (used by Boxes/boxes.json:gem_chest.name (its title))"},
        {"a caption of the scene in neither file", "Languages/en.txt",
         "\nmenu_shop=", "\nmenu_shop_en=", "Languages/en.txt:menu_shop: missing (used by scene:/Canvas/..."},
        {"a sprite of the scene missing", "sprites/icon_menu.svg", "", "", "scene:/Canvas/..."},
        {"a sound of the scene missing", "sounds/click.ogg", "", "", "scene:/SfxManager/..."},
        {"a rarity background missing", "sprites/reveal_epic.svg", "", "", "scene:/Canvas/..."},
        {"a sprite of the advert missing", "sprites/ad_badge.svg", "", "",
         "scene:/Canvas/AdvertLayer/AdvertScreen/ad_label.sprite: no sprite \"ad_badge\" "
         "(sprites/ad_badge.svg)"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.name);
        // A new folder and a new copy for each case, so that one breakage never adds its lines to
        // the next case. Both are removed at the end of the iteration.
        TempDir dir("validate");
        const std::filesystem::path content = CopyContent(dir.path());
        if (b.from.empty()) {
            // remove() returns false for a file that is not there, so a renamed sprite or sound
            // stops the test here instead of leaving the content unbroken. An ASSERT leaves the
            // whole test, so the cases after it do not run.
            ASSERT_TRUE(std::filesystem::remove(content / b.file));
        } else {
            ASSERT_TRUE(Replace(content / b.file, b.from, b.to)) << b.file << " has no " << b.from;
            // A key renamed in one file is renamed in the other too, unless the case is about one file.
            const std::string other = b.file == std::string("Languages/en.txt") ? "Languages/ru.txt" : "";
            // The "in neither file" cases need the key gone from both languages: with
            // "\nmenu_shop=" changed to "\nmenu_shop_en=" in en.txt alone, ru.txt would still hold
            // menu_shop. The result is ignored, so a text that ru.txt lacks passes unnoticed here.
            if (!other.empty() && std::string(b.name) != "a key given twice")
                Replace(content / other, b.from, b.to);
        }
        const Output o = RunValidate(content);
        EXPECT_EQ(o.exitCode, 1) << o.out << o.err;
        // Asks only that the wanted line is present. One breakage may cause further lines, and
        // those do not fail the case.
        EXPECT_TRUE(HasLine(o.out, b.line)) << "wanted: " << b.line << "\ngot:\n" << o.out;
        // A loader's line is not repeated as something the scene's build logged.
        std::istringstream lines(o.out);
        // For each printed line X, the output must not also hold "scene: the game logs: X", which
        // would report one fault twice.
        for (std::string l; std::getline(lines, l);)
            EXPECT_FALSE(HasLine(o.out, "scene: the game logs: " + l)) << l;
    }
}

// Exit code 2 means the check could not be carried out, as opposed to 1 for content that was read
// and found faulty. Three ways are tried: a folder that does not exist, a directory in the place
// of a file, and a bad option.
TEST(Validate, ContentThatCannotBeReadExitsWithTwo) {
    TempDir dir("unreadable");
    // The arguments go in as separate strings, not through a shell, so the space in the folder
    // name needs no quoting.
    EXPECT_EQ(RunValidate(dir.path() / "nothing here").exitCode, 2);

    const std::filesystem::path content = CopyContent(dir.path());
    // The file has to go first, because a directory cannot be created under a name that a file
    // still holds.
    std::filesystem::remove(content / "Boxes/boxes.json");
    std::filesystem::create_directory(content / "Boxes/boxes.json");  // a folder where the file should be
    const Output o = RunValidate(content);
    EXPECT_EQ(o.exitCode, 2) << o.out << o.err;
    EXPECT_TRUE(HasLine(o.out, "Boxes/boxes.json: cannot be read...")) << o.out;

    // Calls RunTool directly because RunValidate would add a `--content-dir` option, and here the
    // argument list must hold nothing but the bad one.
    EXPECT_EQ(RunTool([](std::FILE* out, std::FILE* err) {
                  return Validate::Run({"--colour"}, kProgramContent, out, err);
              }).exitCode,
              2);
}

TEST(Validate, TheGameRefusesToStartWithTheSameLines) {
    TempDir dir("refuse");
    const std::filesystem::path content = CopyContent(dir.path());
    // The same edit as the "chance above 100" case, so it is known to give a problem line.
    ASSERT_TRUE(Replace(content / "Boxes/boxes.json", "\"coinChance\": 100, \"CoinMax_num\": 2",
                        "\"coinChance\": 101, \"CoinMax_num\": 2"));
    const Output check = RunValidate(content);
    // Must be an ASSERT: if validate found nothing, the loop at the end would have no lines to
    // look for and would pass without comparing anything.
    ASSERT_EQ(check.exitCode, 1);
    // This one does start the built program, through a shell, hence the single quotes around the
    // paths. The data folder lies in the scratch folder too, so it is removed with it.
    const Output game = RunProgram(dir.path(), "--headless --frames 5 --content-dir '" + content.string() +
                                                   "' --data-dir '" + (dir.path() / "data").string() + "'");
    // The game exits with 2 on content for which validate exits with 1; the two codes are not
    // meant to match.
    EXPECT_EQ(game.exitCode, 2);
    std::istringstream lines(check.out);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_NE(game.err.find(line), std::string::npos) << line << "\n" << game.err;
}
