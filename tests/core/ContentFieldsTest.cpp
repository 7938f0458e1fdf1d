// The one reader of the content files' fields: the fault line each kind of field gets, how an entry is
// named in its lines, and what a file that is not a list file says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ContentFields.h"
#include "platform/text/Utf8.h"

namespace {

// Names may hold a dash here, and with most at 0 the rule's text mentions no length. The use text
// is put in brackets after a wrong name, but a missing name is reported without it.
const ContentNameRule kNames{.dash = true, .most = 0, .use = "it names a button"};

// Reads "things.json" with every kind of field on each entry, and returns its fault lines.
std::vector<std::string> Faults(const std::string& text) {
    std::vector<std::string> problems;
    // The lambda plays the sprite lookup and knows one path, sprites/ok.svg. An icon "ok"
    // therefore passes, while "gone" gives the line that quotes sprites/gone.svg.
    ContentFile file("things.json", problems,
                     [](const std::string& path) { return path == "sprites/ok.svg"; });
    // A text that can't be parsed has no list to walk, so its fault line is returned as it is. The
    // same goes for a null list below.
    if (!file.Parse(text)) return problems;
    const ContentJson* list = file.List("things", 1, "one is shown first");
    if (!list) return problems;
    // The callback reads an entry's fields after its name has been judged. A refused name doesn't
    // stop it, but an entry that is not an object, such as 7, gets one line and no field is read.
    file.Entries(*list, "things", &kNames, [](ContentEntry& e, size_t) {
        int count = 0;
        bool shown = false;
        std::string icon;
        std::vector<std::string> tags;
        std::array<int, 2> range{};
        e.Int("count", 0, 5, count);
        // The one field that may be absent without a line. When it is present it must still be a
        // real boolean, so "yes" is refused.
        e.OptionalBool("shown", shown);
        // The sprite is looked up only once Text has accepted the value. An icon of {} then gives
        // one line about its kind and no second one about a missing sprite.
        if (e.Text("icon", icon, "a sprite name")) e.CheckSprite("icon", icon);
        e.Texts("tags", tags);
        // The 1 is the least allowed lower bound, so [0, 2] fails on its first number and [3, 2]
        // fails on the order of the two.
        e.Range("range", 1, range);
        // "name" has to be listed although the callback never reads it, because the check covers
        // all keys of the entry. Without it a good entry would get a line. Keys are compared with
        // their case, so "Count" is unknown.
        e.NoOtherFields({"name", "count", "shown", "icon", "tags", "range"});
    });
    return problems;
}

// Builds a good entry and puts the change after its fields. A change may repeat a key, as in
// "count": 2 followed by "count": 6, and the tests rely on the later value being the one read.
std::string Entry(const std::string& name, const std::string& change = "") {
    return "{\"name\": \"" + name + "\", \"count\": 2, \"icon\": \"ok\", \"tags\": [], \"range\": [1, 2]" +
           change + "}";
}

// Each case spoils one field of an otherwise good entry, so more than one line would mean that a
// fault spills over into other fields.
TEST(ContentFields, EachKindOfFieldFaultIsOneLineNamingFileEntryAndField) {
    // The two huge counts guard against narrowing before the range check. The lower 32 bits of
    // -9223372036854775808 are all zero, so cut to an int it would be 0 and pass as a count from 0
    // to 5.
    struct Case {
        std::string change, line;
    } cases[] = {
        {", \"count\": 6", "things.json:a.count: must be a whole number from 0 to 5, not 6"},
        {", \"count\": 18446744073709551615",
         "things.json:a.count: must be a whole number from 0 to 5, not 18446744073709551615"},
        {", \"count\": -9223372036854775808",
         "things.json:a.count: must be a whole number from 0 to 5, not -9223372036854775808"},
        {", \"count\": 2.0", "things.json:a.count: must be a whole number from 0 to 5, not 2.0"},
        {", \"count\": null", "things.json:a.count: must be a whole number from 0 to 5, not null"},
        {", \"shown\": \"yes\"", "things.json:a.shown: must be true or false, not the text \"yes\""},
        {", \"icon\": {}", "things.json:a.icon: must be a sprite name, not an object"},
        {", \"icon\": \"../x\"",
         "things.json:a.icon: must be a sprite name (letters, digits, '_' or '-'), not the text \"../x\""},
        {", \"icon\": \"gone\"", "things.json:a.icon: no sprite \"gone\" (sprites/gone.svg)"},
        {", \"tags\": [\"x\", 3]", "things.json:a.tags[1]: must be a text, not 3"},
        {", \"tags\": true", "things.json:a.tags: must be a list of texts, not true"},
        {", \"range\": [1]", "things.json:a.range: must be two whole numbers [lowest, highest], not a list"},
        {", \"range\": [3, 2]", "things.json:a.range: the lowest (3) is above the highest (2)"},
        {", \"range\": [0, 2]",
         "things.json:a.range: the lowest must be a whole number from 1 to 2147483647, not 0"},
        {", \"Count\": 1", "things.json:a.Count: is not a field the game knows (misspelt?)"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = Faults("{\"things\": [" + Entry("a", c.change) + "]}");
        // The size is asserted first because the next line indexes faults[0], which an empty
        // result doesn't have.
        ASSERT_EQ(faults.size(), 1u) << c.change << ": " << ::testing::PrintToString(faults);
        EXPECT_EQ(faults[0], c.line);
    }
    // With only a name given, each required field is reported in the order the callback reads it.
    // The optional "shown" gets no line.
    EXPECT_EQ(
        Faults("{\"things\": [{\"name\": \"a\"}]}"),
        (std::vector<std::string>{"things.json:a.count: is missing (a whole number from 0 to 5)",
                                  "things.json:a.icon: is missing (a sprite name)",
                                  "things.json:a.tags: is missing (a list of texts)",
                                  "things.json:a.range: is missing (two whole numbers [lowest, highest])"}));
    // The unspoilt entry must give no line at all. This shows that the lines above come from the
    // changes and not from Entry itself.
    EXPECT_TRUE(Faults("{\"things\": [" + Entry("a", ", \"shown\": true") + "]}").empty());
}

// A count of 9 in the entries provokes a fault whose prefix shows how the entry is named. The
// first "a" owns the name, the second falls back to things[1], and a later usable name, "b-2", is
// still used after the bad ones.
TEST(ContentFields, AnEntryIsNamedAfterItsOwnUsableNameElseByItsPlace) {
    const std::string text = "{\"things\": [" + Entry("a", ", \"count\": 9") + ", " +
                             Entry("a", ", \"count\": 9") + ", " + Entry("two words", ", \"count\": 9") +
                             ", {\"count\": 9}, 7, " + Entry("b-2", ", \"count\": 9") + "]}";
    EXPECT_EQ(Faults(text),
              (std::vector<std::string>{
                  "things.json:a.count: must be a whole number from 0 to 5, not 9",
                  "things.json:things[1].name: \"a\" is already the name of things[0]",
                  "things.json:things[1].count: must be a whole number from 0 to 5, not 9",
                  "things.json:things[2].name: must be a name of letters, digits, '_' or '-' (it names a "
                  "button), not the text \"two words\"",
                  "things.json:things[2].count: must be a whole number from 0 to 5, not 9",
                  "things.json:things[3].name: is missing (a name of letters, digits, '_' or '-')",
                  "things.json:things[3].count: must be a whole number from 0 to 5, not 9",
                  "things.json:things[3].icon: is missing (a sprite name)",
                  "things.json:things[3].tags: is missing (a list of texts)",
                  "things.json:things[3].range: is missing (two whole numbers [lowest, highest])",
                  "things.json:things[4]: must be an object, not 7",
                  "things.json:b-2.count: must be a whole number from 0 to 5, not 9",
              }));

    // A name rule with a length and no dash.
    const ContentNameRule shortNames{.dash = false, .most = 4, .use = ""};
    // Four characters are exactly the limit and pass, while the five of "ab_12" fail.
    EXPECT_TRUE(shortNames.Accepts("ab_1"));
    EXPECT_FALSE(shortNames.Accepts("ab_12"));
    EXPECT_FALSE(shortNames.Accepts("a-b"));
    // The empty name is refused by the rule itself, which matches the "1 to 4" in its text.
    EXPECT_FALSE(shortNames.Accepts(""));
    // The text follows the settings: the length appears because most is 4, and '-' is left out
    // because dash is false.
    EXPECT_EQ(shortNames.Expected(), "a name of 1 to 4 letters, digits or '_'");
}

// These faults concern the file or its list, so no entry is named in their lines. The byte in a
// syntax fault counts from 1 and may lie one past the end: the empty text fails at byte 1, and
// 100000 open brackets fail at byte 100001. That many nested lists must also not exhaust the
// stack.
TEST(ContentFields, AFileThatIsNoListFileSaysWhatItIs) {
    struct Case {
        std::string text, line;
    } cases[] = {
        {"", "things.json: is not valid JSON (at byte 1)"},
        {"{\"things\": [1e999]}", "things.json: is not valid JSON (it holds a number too large to read)"},
        {std::string(100000, '['), "things.json: is not valid JSON (at byte 100001)"},
        {"[]", "things.json: must be an object {\"things\": [...]}, not a list"},
        {"\"things\"", "things.json: must be an object {\"things\": [...]}, not the text \"things\""},
        {"{}", "things.json:things: is missing (a list of entries)"},
        {"{\"things\": {}}", "things.json:things: must be a list of entries, not an object"},
        {"{\"things\": []}", "things.json:things: needs at least 1 entry (one is shown first), has 0"},
    };
    // One line is expected for each text, so a broken file must not bring follow-up faults. The
    // message shows 30 characters at most, since one case is 100000 bytes long.
    for (const Case& c : cases)
        EXPECT_EQ(Faults(c.text), std::vector<std::string>{c.line}) << c.text.substr(0, 30);

    // Another field beside the list is a fault, and the list is still read.
    EXPECT_EQ(Faults("{\"thing\": 1, \"things\": [" + Entry("a", ", \"count\": 9") + "]}"),
              (std::vector<std::string>{"things.json:thing: is not a field the game knows (misspelt?)",
                                        "things.json:a.count: must be a whole number from 0 to 5, not 9"}));
}

TEST(ContentFields, AValueIsShownShortAndNeverCutInsideACharacter) {
    // Texts are quoted and announced as texts, lists and objects are named by kind only, and other
    // values appear as they are written in JSON.
    EXPECT_EQ(ContentValue(ContentJson("abc")), "the text \"abc\"");
    EXPECT_EQ(ContentValue(ContentJson::array({1})), "a list");
    EXPECT_EQ(ContentValue(ContentJson(false)), "false");
    // Long texts of one- to four-byte characters are shortened, and stay well-formed UTF-8.
    for (const std::string unit : {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\x81"}) {
        std::string text;
        // Sixty characters make 60 to 240 bytes depending on the unit, so a cut at a fixed byte
        // count would fall inside some of the longer characters.
        for (int i = 0; i < 60; ++i) text += unit;
        const std::string shown = ContentValue(ContentJson(text));
        // The limit is in bytes and covers the whole phrase. The opening words with their quote
        // take 10 bytes and the ending takes 4, which leaves at most 45 for the text.
        EXPECT_LT(shown.size(), 60u) << shown;
        EXPECT_TRUE(vx::utf8::IsValid(shown)) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 4), "...\"") << shown;
    }
    EXPECT_EQ(ContentOneOf({"a"}), "\"a\"");
    // Commas separate the choices except before the last, where "or" stands. A single choice gets
    // neither.
    EXPECT_EQ(ContentOneOf({"a", "b", "c"}), "\"a\", \"b\" or \"c\"");
}

}  // namespace
