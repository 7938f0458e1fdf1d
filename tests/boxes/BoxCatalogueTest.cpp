// Reading the box definitions: every field of a good file, one clear line per authoring fault, and no
// crash nor half-read catalogue on text that is not a definitions file at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boxes/BoxCatalogue.h"
#include "platform/services/Resources.h"

namespace {

using Json = nlohmann::ordered_json;

// A box with all 15 fields valid, so that a test can spoil one field and know that any problem
// comes from it. Icon follows the name: "coin_chest" gives "box_coin_chest". In the braces, pairs
// that start with a string become object fields, while `{20, 60}` becomes a list of two numbers.
Json GoodBox(const std::string& name = "coin_chest") {
    return Json{{"name", name},
                {"BoxPrice", 500},
                {"PriceType", "Coin"},
                {"Icon", "box_" + name},
                {"coinChance", 100},
                {"CoinMax_num", 3},
                {"CoinChance_values", {20, 60}},
                {"PowerPointChance", 60},
                {"PowerPointMax_num", 2},
                {"PowerPointChance_values", {5, 15}},
                {"GemChance", 25},
                {"GemMax_num", 1},
                {"GemChance_values", {1, 4}},
                {"NewSkirmerChance", 8},
                {"NewSkirmerMax_num", 1}};
}

// Wraps the boxes as {"boxes": [...]}. dump() writes no spaces or final newline, so the last
// character is the closing brace, which the test that cuts the text short relies on.
std::string File(std::vector<Json> boxes) {
    return Json{{"boxes", boxes}}.dump();
}

TEST(BoxCatalogue, AGoodFileGivesEveryFieldInOrder) {
    Json vexa = GoodBox("VexaBox");
    vexa["PriceType"] = "VexaBox";
    Json gems = GoodBox("gem_vault");
    gems["PriceType"] = "Gem";
    // Zero is the lowest price allowed, so the good file covers that edge as well.
    gems["BoxPrice"] = 0;
    BoxCatalogue c = BoxCatalogue::Parse(File({GoodBox(), gems, vexa}));
    // The streamed part is evaluated only when the check fails, so front() is not called on the
    // empty list of a good file.
    ASSERT_TRUE(c.ok()) << c.problems.front();
    // An ASSERT, since the lines below index up to boxes[2].
    ASSERT_EQ(c.boxes.size(), 3u);
    const BoxScriptableObjects& b = c.boxes[0];
    EXPECT_EQ(b.name, "coin_chest");
    EXPECT_EQ(b.BoxPrice, 500);
    EXPECT_EQ(b.PriceType, BoxScriptableObjects::PriceTypes::Coin);
    EXPECT_EQ(b.Icon, "box_coin_chest");
    EXPECT_EQ(b.coinChance, 100);
    EXPECT_EQ(b.CoinMax_num, 3);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(b.CoinChance_values, (std::array<int, 2>{20, 60}));
    EXPECT_EQ(b.PowerPointChance, 60);
    EXPECT_EQ(b.PowerPointMax_num, 2);
    EXPECT_EQ(b.PowerPointChance_values, (std::array<int, 2>{5, 15}));
    EXPECT_EQ(b.GemChance, 25);
    EXPECT_EQ(b.GemMax_num, 1);
    EXPECT_EQ(b.GemChance_values, (std::array<int, 2>{1, 4}));
    EXPECT_EQ(b.NewSkirmerChance, 8);
    EXPECT_EQ(b.NewSkirmerMax_num, 1);
    EXPECT_EQ(c.boxes[1].PriceType, BoxScriptableObjects::PriceTypes::Gem);
    EXPECT_EQ(c.boxes[2].PriceType, BoxScriptableObjects::PriceTypes::VexaBox);
    // Compares addresses: Find must return the element held in `boxes`, not a copy, so the pointer
    // is good only as long as the catalogue's list is.
    EXPECT_EQ(c.Find("gem_vault"), &c.boxes[1]);
    EXPECT_EQ(c.Find("nothing"), nullptr);
}

// Each case spoils one field of a good box and expects exactly one line. A fault in the name
// itself is reported under boxes[0], because there is then no usable name to call the box by; the
// others use coin_chest.
TEST(BoxCatalogue, EachAuthoringFaultIsOneLineNamingTheBoxAndTheField) {
    struct Case {
        const char* field;
        // Since null stands for removal, a field whose value is a JSON null cannot be tried in
        // this table. Numbers may exceed an int: 3000000000 is there to pass 2147483647.
        Json value;  // null: the field is removed
        // Searched for inside the problem, so it may leave out the file name at the start or stop
        // before the end.
        const char* line;
    } cases[] = {
        {"name", "two words", "Boxes/boxes.json:boxes[0].name: must be a name of letters, digits"},
        {"name", nullptr,
         "Boxes/boxes.json:boxes[0].name: is missing (a name of letters, digits, '_' or '-')"},
        {"BoxPrice", -1,
         "Boxes/boxes.json:coin_chest.BoxPrice: must be a whole number from 0 to 2147483647, not -1"},
        {"BoxPrice", 2.5,
         "Boxes/boxes.json:coin_chest.BoxPrice: must be a whole number from 0 to 2147483647, not 2.5"},
        {"BoxPrice", "500",
         "Boxes/boxes.json:coin_chest.BoxPrice: must be a whole number from 0 to 2147483647, not the text "
         "\"500\""},
        {"PriceType", "coin",
         "Boxes/boxes.json:coin_chest.PriceType: must be \"Coin\", \"Gem\" or \"VexaBox\""},
        {"Icon", "",
         "Boxes/boxes.json:coin_chest.Icon: must be a sprite name (letters, digits, '_' or '-'), not the "
         "text \"\""},
        {"coinChance", 101,
         "Boxes/boxes.json:coin_chest.coinChance: must be a whole number from 0 to 100, not 101"},
        {"GemChance", -1,
         "Boxes/boxes.json:coin_chest.GemChance: must be a whole number from 0 to 100, not -1"},
        {"NewSkirmerMax_num", -1,
         "Boxes/boxes.json:coin_chest.NewSkirmerMax_num: must be a whole number from 0 to 100"},
        {"CoinChance_values", Json::array({5}),
         "coin_chest.CoinChance_values: must be two whole numbers [lowest, highest], not a list"},
        {"CoinChance_values", Json::array({0, 5}),
         "coin_chest.CoinChance_values: the lowest must be a whole "
         "number from 1"},
        {"GemChance_values", Json::array({4, 2}),
         "coin_chest.GemChance_values: the lowest (4) is above the "
         "highest (2)"},
        {"PowerPointChance_values", Json::array({0, 3000000000LL}),
         "coin_chest.PowerPointChance_values: the highest must be a whole number from 0 to 2147483647"},
        {"coinchance", 50, "coin_chest.coinchance: is not a field the game knows (misspelt?)"},
    };
    for (const Case& c : cases) {
        // Assigning to a field the box lacks adds it. The "coinchance" case thus gives a box with
        // 16 fields, the correct coinChance still among them, and the only complaint is about the
        // unknown one.
        Json box = GoodBox();
        if (c.value.is_null())
            box.erase(c.field);
        else
            box[c.field] = c.value;
        BoxCatalogue cat = BoxCatalogue::Parse(File({box}));
        // Exactly one line, so a fault must not set off a second complaint: [4, 2] is reported as
        // upside down and nothing else.
        ASSERT_EQ(cat.problems.size(), 1u) << c.field << ": " << ::testing::PrintToString(cat.problems);
        EXPECT_NE(cat.problems[0].find(c.line), std::string::npos) << cat.problems[0];
        EXPECT_TRUE(cat.boxes.empty()) << "a catalogue with a fault holds no boxes";
    }
}

TEST(BoxCatalogue, EveryFaultOfAFileIsReportedAtOnce) {
    Json second = GoodBox("coin_chest");  // the same name again
    second["GemChance"] = 300;
    // Three faults in two entries: the second box has a repeated name and a chance of 300, and the
    // third entry is a bare number.
    BoxCatalogue c = BoxCatalogue::Parse(File({GoodBox(), second, Json(7)}));
    // Compares the whole list, so the order counts too: by entry, and name before GemChance within
    // an entry. The second box is called boxes[1] in both its lines, as "coin_chest" would point
    // to the first.
    EXPECT_EQ(c.problems,
              (std::vector<std::string>{
                  "Boxes/boxes.json:boxes[1].name: \"coin_chest\" is already the name of boxes[0]",
                  "Boxes/boxes.json:boxes[1].GemChance: must be a whole number from 0 to 100, not 300",
                  "Boxes/boxes.json:boxes[2]: must be an object, not 7",
              }));
}

TEST(BoxCatalogue, TextThatIsNoDefinitionsFileNeverCrashes) {
    // Two boxes, so that some cuts fall after a complete first box. That box must not be kept: a
    // catalogue that fails holds none.
    const std::string good = File({GoodBox(), GoodBox("gem_vault")});
    // Every cut of a good file, and a few shapes that are JSON but not a definitions file.
    for (size_t n = 0; n < good.size(); ++n) {
        BoxCatalogue c = BoxCatalogue::Parse(good.substr(0, n));
        EXPECT_FALSE(c.ok()) << n;
        EXPECT_TRUE(c.boxes.empty());
    }
    for (const char* text :
         {"[]", "{}", "{\"boxes\": 3}", "{\"boxes\": [], \"extra\": 1}", "null", "\xff\xfe{"})
        EXPECT_FALSE(BoxCatalogue::Parse(text).ok()) << text;
    // A list with no boxes is accepted; it is the missing list, the wrong type or the extra key
    // above that is refused.
    EXPECT_TRUE(BoxCatalogue::Parse("{\"boxes\": []}").ok());

    // The byte is counted from 1: the first comma after "a" is byte 25, and the second, where a
    // field name should start, is byte 26.
    BoxCatalogue c = BoxCatalogue::Parse("{\"boxes\": [ {\"name\": \"a\",, } ]}");
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0], "Boxes/boxes.json: is not valid JSON (at byte 26)");
}

TEST(BoxCatalogue, LoadingNamesAMissingFileAndMissingIcons) {
    vx::FixtureResources resources;
    // Nothing has been set yet, so the definitions file itself is missing, and that gives a single
    // line.
    EXPECT_EQ(
        BoxCatalogue::Load(resources).problems,
        (std::vector<std::string>{"Boxes/boxes.json: cannot be read (is the content folder complete?)"}));

    resources.Set("Boxes/boxes.json", File({GoodBox(), GoodBox("gem_vault")}));
    // Only the first box gets its sprite; gem_vault is left without one on purpose.
    resources.Set("sprites/box_coin_chest.svg", "<svg/>");
    // Without the second argument Load does not look for icons, so the same resources pass here
    // and fail just below.
    EXPECT_TRUE(BoxCatalogue::Load(resources).ok());
    BoxCatalogue checked = BoxCatalogue::Load(resources, true);
    EXPECT_EQ(checked.problems, (std::vector<std::string>{"Boxes/boxes.json:gem_vault.Icon: no sprite "
                                                          "\"box_gem_vault\" (sprites/box_gem_vault.svg)"}));
    EXPECT_TRUE(checked.boxes.empty());

    // A fault in one box does not hide a missing icon in another.
    Json broken = GoodBox();
    broken["GemChance"] = -5;
    resources.Set("Boxes/boxes.json", File({broken, GoodBox("gem_vault")}));
    // One line for the chance of -5 and one for gem_vault's missing sprite. A Load that skipped
    // the icon check after a field fault would give 1.
    EXPECT_EQ(BoxCatalogue::Load(resources, true).problems.size(), 2u);
}

}  // namespace
