// Reading the skirmer catalogue and the price table: what a good file gives, the one clear line each
// authoring mistake gets, and the game's own content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "characters/SkirmerCatalogue.h"
#include "core/GameMultiLang.h"
#include "platform/services/Resources.h"

namespace {

using Json = nlohmann::ordered_json;

// Parses a new document on each call, so a test can spoil its copy without touching another's. The
// two entries cover the edges of what is allowed: stats of 0 and 5, the first and last rarity, hex
// digits in either case, one skin and two, and an empty voice list.
Json GoodSkirmers() {
    return Json::parse(R"({"skirmers": [
      {"name": "Pip", "offence_num": 2, "defence_num": 3, "utility_num": 0, "Rarity": "Common",
       "color_rarity": "#B9C7D6", "FighterType": "Tank", "PortraitFace": "pip_face", "Background": "pip_bg",
       "Skins": ["pip_body"], "voice": ["pip_1.ogg"]},
      {"name": "Shard", "offence_num": 5, "defence_num": 0, "utility_num": 1, "Rarity": "Chromatic",
       "color_rarity": "#ff3b4e", "FighterType": "Assassin", "PortraitFace": "shard_face", "Background": "shard_bg",
       "Skins": ["shard_body", "shard_alt"], "voice": []}]})");
}

// Ten rows for levels 0 to 9: prices 0, 300 and on to 2700, points 0, 20, 40 and on to 180. Row 1
// must need 20 points, which the catalogue checks.
Json GoodCosts() {
    Json rows = Json::array();
    for (int level = 0; level < 10; ++level)
        rows.push_back({{"price", level * 300}, {"needPoints", level == 0 ? 0 : 20 * level}});
    return {{"upgradeCost_List", rows}};
}

// Exactly the files that GoodSkirmers refers to. A new sprite or sound there must be added here
// too, or the good catalogue stops being good.
const std::set<std::string> kAssets = {
    "sprites/pip_face.svg", "sprites/pip_bg.svg",     "sprites/pip_body.svg",  "sprites/shard_face.svg",
    "sprites/shard_bg.svg", "sprites/shard_body.svg", "sprites/shard_alt.svg", "sounds/pip_1.ogg"};

// Turns both documents back into text, so that the whole path from raw text is tested, and answers
// questions about assets from kAssets instead of the disk.
SkirmerCatalogue Parse(const Json& skirmers, const Json& costs) {
    return SkirmerCatalogue::Parse(skirmers.dump(), costs.dump(),
                                   [](const std::string& path) { return kAssets.count(path) != 0; });
}

TEST(SkirmerCatalogue, AGoodCatalogueGivesEveryFieldInOrder) {
    SkirmerCatalogue c = Parse(GoodSkirmers(), GoodCosts());
    // The message is evaluated only if the check fails, so front() is not called on an empty list
    // of problems.
    ASSERT_TRUE(c.ok()) << c.problems.front();
    ASSERT_EQ(c.skirmers.size(), 2u);
    const SkirmersScriptableObjects& pip = c.skirmers[0];
    EXPECT_EQ(pip.name, "Pip");
    EXPECT_EQ(pip.defence_num, 3);
    EXPECT_EQ(pip.Rarity, SkirmersScriptableObjects::rarity::Common);
    EXPECT_EQ(pip.FighterType, SkirmersScriptableObjects::fighterType::Tank);
    // "#B9C7D6" gives red 0xB9 = 185, or 185 / 255 ≈ 0.725, and blue 0xD6 = 214, or about 0.839.
    // The text has no alpha, and the colour comes out opaque.
    EXPECT_NEAR(pip.color_rarity.r, 0xB9 / 255.0f, 1e-6);
    EXPECT_NEAR(pip.color_rarity.b, 0xD6 / 255.0f, 1e-6);
    EXPECT_EQ(pip.color_rarity.a, 1.0f);
    EXPECT_EQ(pip.voice, (std::vector<std::string>{"pip_1.ogg"}));
    EXPECT_EQ(c.skirmers[1].Rarity, SkirmersScriptableObjects::rarity::Chromatic);
    EXPECT_EQ(c.skirmers[1].Skins.size(), 2u);
    EXPECT_TRUE(c.skirmers[1].voice.empty());
    // Compares addresses: Find must give the catalogue's own entry, not an equal copy.
    EXPECT_EQ(c.Find("Shard"), &c.skirmers[1]);
    ASSERT_EQ(c.upgradeCosts.size(), 10u);
    EXPECT_EQ(c.upgradeCosts[1].needPoints, 20);
    EXPECT_EQ(c.upgradeCosts[9].price, 2700);
}

TEST(SkirmerCatalogue, EachAuthoringMistakeIsOneLineNamingFileEntryAndField) {
    // The common start of the expected lines. Its last colon separates file from field, so the
    // case where the whole file has the wrong shape cuts it off before adding its own.
    const std::string sk = "Skirmers/skirmers.json:";
    const std::string up = "Skirmers/upgrade_costs.json:";
    struct Case {
        // Makes exactly one mistake in a good pair of documents. A case about one file ignores the
        // other's parameter.
        std::function<void(Json& skirmers, Json& costs)> spoil;
        std::string problem;
    };
    // Faults in a field are placed by the skirmer's name, as in "Pip.Skins", but faults in the
    // name itself by position, as in "skirmers[1].name", since a wrong or repeated name could not
    // tell the entries apart. The numbers sit just outside the limits: 6 and -1 for a stat of 0 to
    // 5, nine rows where ten are needed.
    const Case cases[] = {
        {[](Json& s, Json&) { s["skirmers"][0]["Skins"] = Json::array(); },
         sk + "Pip.Skins: needs at least one skin (the body picture)"},
        {[](Json& s, Json&) { s["skirmers"][1]["offence_num"] = 6; },
         sk + "Shard.offence_num: must be a whole number from 0 to 5, not 6"},
        {[](Json& s, Json&) { s["skirmers"][0]["utility_num"] = -1; },
         sk + "Pip.utility_num: must be a whole number from 0 to 5, not -1"},
        {[](Json& s, Json&) { s["skirmers"][0]["defence_num"] = "3"; },
         sk + "Pip.defence_num: must be a whole number from 0 to 5, not the text \"3\""},
        {[](Json& s, Json&) { s["skirmers"][0]["Rarity"] = "Uncommon"; },
         sk + "Pip.Rarity: must be a rarity (\"Common\", \"Rare\", \"SuperRare\", \"Epic\", \"Mythic\", "
              "\"Legendary\" or \"Chromatic\"), not the text \"Uncommon\""},
        {[](Json& s, Json&) { s["skirmers"][0]["FighterType"] = "tank"; },
         sk + "Pip.FighterType: must be a fighter type (\"Support\", \"DamageDealer\", \"Hybrid\", "
              "\"Tank\" or \"Assassin\"), not the text \"tank\""},
        {[](Json& s, Json&) { s["skirmers"][0]["color_rarity"] = "#B9C7D"; },
         sk + "Pip.color_rarity: must be a colour \"#RRGGBB\", not the text \"#B9C7D\""},
        {[](Json& s, Json&) { s["skirmers"][1]["Background"] = "nowhere"; },
         sk + "Shard.Background: no sprite \"nowhere\" (sprites/nowhere.svg)"},
        {[](Json& s, Json&) { s["skirmers"][0]["Skins"][0] = "../../etc/passwd"; },
         sk + "Pip.Skins[0]: must be a sprite name (letters, digits, '_' or '-'), not the text "
              "\"../../etc/passwd\""},
        {[](Json& s, Json&) { s["skirmers"][0]["voice"][0] = "pip_2.ogg"; },
         sk + "Pip.voice[0]: no sound \"pip_2.ogg\" (sounds/pip_2.ogg)"},
        {[](Json& s, Json&) { s["skirmers"][1]["name"] = "Pip"; },
         sk + "skirmers[1].name: \"Pip\" is already the name of skirmers[0]"},
        {[](Json& s, Json&) { s["skirmers"][1]["name"] = "Sh=ard"; },
         sk + "skirmers[1].name: must be a name of letters, digits, '_' or '-' (it is a translation key), "
              "not the text \"Sh=ard\""},
        {[](Json& s, Json&) { s["skirmers"][0].erase("PortraitFace"); },
         sk + "Pip.PortraitFace: is missing (a sprite name)"},
        {[](Json& s, Json&) { s["skirmers"][0]["voices"] = Json::array(); },
         sk + "Pip.voices: is not a field the game knows (misspelt?)"},
        {[](Json& s, Json&) { s["skirmers"][1] = 7; }, sk + "skirmers[1]: must be an object, not 7"},
        {[](Json& s, Json&) { s["skirmers"] = Json::array(); },
         sk + "skirmers: needs at least 1 entry (entry 0 is the starter), has 0"},
        {[](Json& s, Json&) { s = Json::array(); },
         sk.substr(0, sk.size() - 1) + ": must be an object {\"skirmers\": [...]}, not a list"},
        {[](Json&, Json& c) { c["upgradeCost_List"].erase(9); },
         up + "upgradeCost_List: needs at least 10 entries (levels 0 to 9), has 9"},
        {[](Json&, Json& c) { c["upgradeCost_List"][1]["needPoints"] = 25; },
         up + "upgradeCost_List[1].needPoints: must be 20 (every skirmer starts needing 20 power points), "
              "not 25"},
        {[](Json&, Json& c) { c["upgradeCost_List"][4]["price"] = -5; },
         up + "upgradeCost_List[4].price: must be a whole number from 0 to 2147483647, not -5"},
        {[](Json&, Json& c) { c["upgradeCost_List"][3].erase("needPoints"); },
         up + "upgradeCost_List[3].needPoints: is missing (a whole number from 0 to 2147483647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // New copies for each case, so that the mistakes do not add up.
        Json skirmers = GoodSkirmers(), costs = GoodCosts();
        c.spoil(skirmers, costs);
        SkirmerCatalogue cat = Parse(skirmers, costs);
        // Exactly one line: a mistake may neither go unseen nor cause further complaints. It is an
        // ASSERT because problems[0] is read next.
        ASSERT_EQ(cat.problems.size(), 1u) << (cat.problems.empty() ? "no problem" : cat.problems.front());
        EXPECT_EQ(cat.problems[0], c.problem);
        // One fault in either file empties both lists, so a caller that overlooks the problems
        // finds no half-valid data.
        EXPECT_TRUE(cat.skirmers.empty()) << "nothing of a faulty catalogue is played";
        EXPECT_TRUE(cat.upgradeCosts.empty());
    }
}

TEST(SkirmerCatalogue, BrokenOrMissingFilesAreReportedWithoutAnyCrash) {
    // The first text stops in the middle of an entry and the second is not text at all. Each file
    // gets its own line, so a broken first file does not hide the second. The asset check passed
    // here is an empty function.
    SkirmerCatalogue c = SkirmerCatalogue::Parse("{\"skirmers\": [ {\"name\": ", "\x01\x02", {});
    ASSERT_EQ(c.problems.size(), 2u);
    // Only the start is compared, since what follows the bracket is the parser's own wording.
    EXPECT_EQ(c.problems[0].rfind("Skirmers/skirmers.json: is not valid JSON (", 0), 0u) << c.problems[0];
    EXPECT_EQ(c.problems[1].rfind("Skirmers/upgrade_costs.json: is not valid JSON (", 0), 0u)
        << c.problems[1];

    // Holds no files, so both paths are missing, which must read differently from a file that is
    // there but broken.
    vx::FixtureResources none;
    c = SkirmerCatalogue::Load(none);
    EXPECT_EQ(c.problems,
              (std::vector<std::string>{
                  "Skirmers/skirmers.json: cannot be read (is the content folder complete?)",
                  "Skirmers/upgrade_costs.json: cannot be read (is the content folder complete?)"}));

    // Through the resources, every sprite and clip is looked up among them.
    vx::FixtureResources files;
    files.Set(SkirmerCatalogue::kSkirmersPath, GoodSkirmers().dump());
    files.Set(SkirmerCatalogue::kCostsPath, GoodCosts().dump());
    // Stores every asset but one. The contents are a mere "x", and the single problem below shows
    // that the check asks whether a file exists and not what is in it.
    for (const std::string& path : kAssets)
        if (path != "sprites/shard_alt.svg") files.Set(path, "x");
    c = SkirmerCatalogue::Load(files);
    EXPECT_EQ(c.problems,
              (std::vector<std::string>{
                  "Skirmers/skirmers.json:Shard.Skins[1]: no sprite \"shard_alt\" (sprites/shard_alt.svg)"}));
    // The same resources with shard_alt still absent: with false the catalogue passes, so that
    // argument turns off the search for assets but still reads both files.
    EXPECT_TRUE(SkirmerCatalogue::Load(files, false).ok());
}

// The game's own catalogue: it passes every check, covers every rarity and fighter type, and every
// skirmer's name and description is in both languages.
TEST(SkirmerCatalogue, TheGamesContentIsComplete) {
    // Starts from the source directory given by the build, so the test does not depend on the
    // directory it is run from.
    const std::filesystem::path content = std::filesystem::path(VX_SOURCE_DIR) / "content";
    vx::FileResources files(content);
    SkirmerCatalogue c = SkirmerCatalogue::Load(files);
    ASSERT_TRUE(c.ok()) << c.problems.front();
    EXPECT_GE(c.skirmers.size(), 25u);
    EXPECT_EQ(c.skirmers[0].Rarity, SkirmersScriptableObjects::rarity::Common) << "the starter";
    // Sets drop repeats, so their sizes count the different values in use. All 7 rarities and all
    // 5 fighter types must appear at least once.
    std::set<int> rarities, types;
    for (const SkirmersScriptableObjects& d : c.skirmers) {
        rarities.insert(static_cast<int>(d.Rarity));
        types.insert(static_cast<int>(d.FighterType));
    }
    EXPECT_EQ(rarities.size(), 7u);
    EXPECT_EQ(types.size(), 5u);
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        // A new table for each language. With a shared one, a name missing in the second file
        // would be hidden by the first file's entry.
        std::map<std::string, std::string> table;
        // Binary mode hands the bytes to the parser as they are, without the line-ending
        // conversion some platforms make.
        std::ifstream f(content / "Languages" / (std::string(lang) + ".txt"), std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        ASSERT_TRUE(GameMultiLang::ParseLanguageFile(text.str(), lang, table));
        for (const SkirmersScriptableObjects& d : c.skirmers) {
            // The name itself is the translation key, and "d_" before it is the key of the
            // description: Pip would need "Pip" and "d_Pip". Renaming a skirmer therefore means
            // renaming two keys in both language files.
            EXPECT_TRUE(table.count(d.name)) << d.name;
            EXPECT_TRUE(table.count("d_" + d.name)) << "d_" << d.name;
        }
    }
}

}  // namespace
