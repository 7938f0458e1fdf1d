// The save record's text: the exact layout, and reading records from other versions of the game or
// damaged by hand without losing what can be read.
#include <gtest/gtest.h>

#include <string>

#include "core/SaveRecordJson.h"

namespace {

// Checks SaveRecordJson both ways: Write must give one exact text, and Read must rebuild a record
// field by field over a fallback. kExample and Example() are the same record as text and as a
// value, so a change to one needs the same change in the other. The table test edits the text in
// one place, reads it, and makes the matching edit to Example() to get the expected record. Read
// tells through readable whether there was a record at all, and through notes how many values it
// replaced or held to a range.
const char* const kExample =
    "{\"PlayerName_Data\":\"VexaBox\",\"coins_Data\":250,\"gems_Data\":12,\"login_num\":1,\"musicOff\":false,"
    "\"soundsEffectOff\":true,\"SkirmersList_Data\":[{\"Power_lvl\":1,\"Points\":7,\"Need_points\":20,"
    "\"Unlocked\":true},{\"Power_lvl\":1,\"Points\":0,\"Need_points\":20,\"Unlocked\":false},{\"Power_lvl\":"
    "1,"
    "\"Points\":0,\"Need_points\":20,\"Unlocked\":false}],\"btnSettings_Data\":[{\"on\":true},{\"on\":false}]"
    ","
    "\"btnBonusShop_Data\":[{\"on\":true},{\"on\":false}]}";

save Example() {
    save r;
    r.PlayerName_Data = "VexaBox";
    r.coins_Data = 250;
    r.gems_Data = 12;
    r.login_num = 1;
    r.musicOff = false;
    r.soundsEffectOff = true;
    // Level, points, needed points, unlocked, in the order the keys have in the text.
    r.SkirmersList_Data = {{1, 7, 20, true}, {1, 0, 20, false}, {1, 0, 20, false}};
    r.btnSettings_Data = {{true}, {false}};
    r.btnBonusShop_Data = {{true}, {false}};
    return r;
}

TEST(SaveRecordJson, WritesTheExampleRecordByteForByteAndReadsItBack) {
    // Comparing the whole text fixes the key order and the lack of spaces as well as the values.
    EXPECT_EQ(SaveRecordJson::Write(Example()), kExample);
    SaveRecordJson::ReadResult read = SaveRecordJson::Read(kExample, save{});
    EXPECT_TRUE(read.readable);
    // The streamed part is evaluated only when the check fails, and then notes has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(read.notes.empty()) << read.notes.front();
    EXPECT_EQ(read.record, Example());
}

TEST(SaveRecordJson, NamesAreEscapedAndExtremeAmountsSurviveTheRoundTrip) {
    save r = Example();
    // Mixes what JSON must escape (quote, backslash, line break) with what may stay as it is
    // (Cyrillic letters, angle brackets and four-byte characters).
    r.PlayerName_Data = "Ки\"ра\\<b>\n\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6";
    r.coins_Data = 2147483647;
    r.gems_Data = 0;
    const std::string text = SaveRecordJson::Write(r);
    EXPECT_NE(text.find("\"PlayerName_Data\":\"Ки\\\"ра\\\\<b>\\n"), std::string::npos) << text;
    EXPECT_EQ(SaveRecordJson::Read(text, save{}).record, r);

    // Bytes that are not UTF-8 never make the write fail.
    r.PlayerName_Data =
        "a\xFF"
        "b";
    // The lone byte FF comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD,
    // and the letters around it stay.
    EXPECT_NE(SaveRecordJson::Write(r).find("\"a\xEF\xBF\xBD"
                                            "b\""),
              std::string::npos);
}

// Each stored text is read over the same fallback (the authored record): what is there is kept, what
// is missing or mistyped takes the fallback's value with a note.
TEST(SaveRecordJson, ReadingKeepsWhatIsThereAndFallsBackFieldByField) {
    // Differs from the example where the cases look, such as 12500 coins against 250, so a value
    // taken from the fallback cannot pass for a stored one. musicOff is true here and false in the
    // text, so each readable case also shows that stored switches win.
    save fallback;
    fallback.PlayerName_Data = "";
    fallback.coins_Data = 12500;
    fallback.gems_Data = 340;
    fallback.musicOff = true;
    // One entry fewer than the example has, so its third skirmer has no counterpart to fall back
    // to.
    fallback.SkirmersList_Data = {{1, 0, 20, true}, {1, 0, 20, false}};
    fallback.btnSettings_Data = {{true}, {true}, {true}};
    fallback.btnBonusShop_Data = {{false}};

    struct Case {
        const char* name;
        std::string text;
        bool readable;
        // One note for each value replaced or held; a missing field counts, an unknown key or
        // another list length does not.
        size_t notes;
        std::function<void(save&)> expect;  // applied to the example record
    };
    const std::string example = kExample;
    // Changes the first place where from occurs, so from needs enough context to pick its spot:
    // "Points":7 singles out the first skirmer. It must occur in the example, as replace throws
    // out_of_range when find gives npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = example;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // An empty lambda expects the plain example. That holds for level -4 too, because it is held
    // to 1, the level the example already has. The null need in the third entry becomes a fresh
    // entry's 20, again the example's own value.
    const Case cases[] = {
        {"a shorter list stays short",
         replaced(",{\"Power_lvl\":1,\"Points\":0,\"Need_points\":20,\"Unlocked\":false}]", "]"), true, 0,
         [](save& r) { r.SkirmersList_Data.pop_back(); }},
        {"a longer list keeps every entry in order",
         replaced(
             "\"Unlocked\":false}]",
             "\"Unlocked\":false},{\"Power_lvl\":9,\"Points\":5,\"Need_points\":900,\"Unlocked\":true}]"),
         true, 0,
         [](save& r) {
             r.SkirmersList_Data.push_back({9, 5, 900, true});
         }},
        {"unknown keys are ignored",
         replaced("\"login_num\":1,", "\"login_num\":1,\"futureThing\":{\"a\":[1]},"), true, 0, [](save&) {}},
        {"a missing field takes the fallback", replaced("\"coins_Data\":250,", ""), true, 1,
         [](save& r) { r.coins_Data = 12500; }},
        {"a mistyped field takes the fallback", replaced("\"gems_Data\":12", "\"gems_Data\":\"12\""), true, 1,
         [](save& r) { r.gems_Data = 340; }},
        // Numbers out of range are held to it, never replaced by a starting value.
        {"an amount beyond 32 bits is held at the top",
         replaced("\"gems_Data\":12", "\"gems_Data\":4294967296"), true, 1,
         [](save& r) { r.gems_Data = 2147483647; }},
        {"an amount beyond 64 bits is held at the top",
         replaced("\"gems_Data\":12", "\"gems_Data\":18446744073709551615"), true, 1,
         [](save& r) { r.gems_Data = 2147483647; }},
        {"a negative amount reads as 0", replaced("\"coins_Data\":250", "\"coins_Data\":-2147483648"), true,
         1, [](save& r) { r.coins_Data = 0; }},
        {"a fractional amount reads as its whole part",
         replaced("\"coins_Data\":250", "\"coins_Data\":250.9"), true, 1,
         [](save& r) { r.coins_Data = 250; }},
        {"a huge real amount is held at the top", replaced("\"coins_Data\":250", "\"coins_Data\":-1e300"),
         true, 1, [](save& r) { r.coins_Data = 0; }},
        {"negative points and needed points read as 0",
         replaced("\"Points\":7,\"Need_points\":20", "\"Points\":-2147483648,\"Need_points\":-7"), true, 2,
         [](save& r) {
             // Both numbers belong to one entry but are noted one by one, hence the two notes.
             r.SkirmersList_Data[0].Points = 0;
             r.SkirmersList_Data[0].Need_points = 0;
         }},
        {"a level above 9 reads as 9",
         replaced("{\"Power_lvl\":1,\"Points\":7", "{\"Power_lvl\":12,\"Points\":7"), true, 1,
         [](save& r) { r.SkirmersList_Data[0].Power_lvl = 9; }},
        {"a level below 1 reads as 1",
         replaced("{\"Power_lvl\":1,\"Points\":7", "{\"Power_lvl\":-4,\"Points\":7"), true, 1, [](save&) {}},
        {"a number given as a text takes the fallback",
         replaced("{\"Power_lvl\":1,\"Points\":7", "{\"Power_lvl\":\"3\",\"Points\":7"), true, 1,
         [](save&) {}},
        {"a mistyped field of an entry beyond the fallback takes a fresh entry's value",
         replaced("\"Points\":0,\"Need_points\":20,\"Unlocked\":false}]",
                  "\"Points\":0,\"Need_points\":null,\"Unlocked\":false}]"),
         true, 1, [](save&) {}},
        {"an entry that is not a record takes the fallback's entry",
         replaced("{\"on\":true},{\"on\":false}],\"btnBonus", "{\"on\":true},7],\"btnBonus"), true, 1,
         [](save& r) { r.btnSettings_Data[1] = {true}; }},
        {"a list that is not a list takes the fallback's list",
         replaced("\"btnBonusShop_Data\":[{\"on\":true},{\"on\":false}]",
                  "\"btnBonusShop_Data\":{\"on\":true}"),
         true, 1, [&](save& r) { r.btnBonusShop_Data = fallback.btnBonusShop_Data; }},
        {"text that is not JSON is unreadable", "{\"PlayerName_Data\":\"Vexa", false, 0,
         [&](save& r) { r = fallback; }},
        {"JSON that is not an object is unreadable", "[1,2,3]", false, 0, [&](save& r) { r = fallback; }},
        {"an empty text is unreadable", "", false, 0, [&](save& r) { r = fallback; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecordJson::ReadResult read = SaveRecordJson::Read(c.text, fallback);
        EXPECT_EQ(read.readable, c.readable);
        // A wrong count can also mean that there are no notes, so front() is guarded here.
        EXPECT_EQ(read.notes.size(), c.notes) << (read.notes.empty() ? "" : read.notes.front());
        // Made afresh for each case, so one case's edit does not reach the next. For unreadable
        // texts the lambda replaces the whole record by the fallback.
        save expected = Example();
        c.expect(expected);
        EXPECT_EQ(read.record, expected);
    }
}

}  // namespace
