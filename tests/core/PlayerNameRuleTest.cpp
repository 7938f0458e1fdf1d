// What a player name may hold: one rule for a typed name and a stored one.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerNameRule.h"

namespace {

// The limit of sixteen counts characters and not bytes, spaces included, while an accent rides on
// its letter for free. Fifteen x, an e and its accent fit, and the z after them is cut.
TEST(PlayerNameRuleTest, KeepsWhatDrawsAndLeavesOutTheRest) {
    struct Case {
        const char* what;
        std::string text, kept;
        // True when a character was left out because it can't be drawn properly, such as an emoji
        // or Hebrew. Controls, direction marks and bad bytes are dropped without raising it.
        bool undrawable;
    };
    // The combining acute accent, U+0301, which joins the letter before it.
    const std::string acute = "\xCC\x81";
    // Some literals are split because a hex escape takes in every hex digit that follows, so the A
    // of "Ann" would become part of the byte before it. The NUL is added as a char, since a C
    // string would end there.
    const Case cases[] = {
        {"a plain name", "Mira", "Mira", false},
        {"Cyrillic, Greek, Armenian, Georgian (cut at sixteen)", "Кира Ωμέγα Արա ნინო", "Кира Ωμέγα Արա ნ",
         false},
        {"symbols the fonts draw",
         "\xE2\x98\x85"
         "Ann\xE2\x99\xA5",
         "\xE2\x98\x85"
         "Ann\xE2\x99\xA5",
         false},
        {"sixteen characters", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP", false},
        {"an accent stays with its letter", std::string(15, 'x') + "e" + acute + "z",
         std::string(15, 'x') + "e" + acute, false},
        {"at most two accents a letter", "e" + acute + acute + acute + acute + "f", "e" + acute + acute + "f",
         false},
        {"controls, NUL, ESC, tab and line breaks", std::string("Bo\x07") + '\0' + "b\x1B\t\n\r!", "Bob!",
         false},
        {"direction overrides and isolates",
         "Bob\xE2\x80\xAE"
         "evil\xE2\x81\xA6",
         "Bobevil", false},
        {"direction marks, BOM, zero-width space and joiner, soft hyphen",
         "\xE2\x80\x8E"
         "A\xE2\x80\x8F"
         "n\xEF\xBB\xBF"
         "n\xE2\x80\x8B"
         "a\xE2\x80\x8D"
         "b\xC2\xAD"
         "c",
         "Annabc", false},
        {"bad bytes", "An\xFF\xC0\xAFn", "Ann", false},
        {"a family emoji",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "Ann",
         "Ann", true},
        {"a flag", "Ann\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6", "Ann", true},
        {"a smiley with its emoji selector", "Ann\xF0\x9F\x98\x80\xEF\xB8\x8F", "Ann", true},
        {"Hangul",
         "\xED\x95\x9C\xEA\xB5\xAD"
         "Ann",
         "Ann", true},
        {"CJK", "Ann\xE4\xB8\xAD\xE6\x96\x87", "Ann", true},
        {"Arabic (drawn unjoined)",
         "\xD8\xB9\xD9\x84\xD9\x8A"
         " Ann",
         " Ann", true},
        {"Hebrew (drawn left to right)", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "", true},
        {"private use", "Ann\xEE\x80\x80", "Ann", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clean reports the bare result, which may be empty, as the Hebrew case shows. The default
        // name comes in only with Keep.
        const PlayerNameRule::Cleaned cleaned = PlayerNameRule::Clean(c.text);
        EXPECT_EQ(cleaned.name, c.kept);
        EXPECT_EQ(cleaned.undrawable, c.undrawable);
    }
}

// A name with nothing visible in it is the name an empty field gives.
TEST(PlayerNameRuleTest, ABlankNameBecomesVexaBox) {
    struct Case {
        const char* what;
        std::string text, kept;
    };
    // A space is a character that may be kept, yet a name made only of spaces counts as blank.
    // Once one letter is visible, nothing is trimmed: " a " keeps both its spaces.
    const Case cases[] = {
        {"empty", "", "VexaBox"},
        {"one space", " ", "VexaBox"},
        {"spaces", "      ", "VexaBox"},
        {"no-break and thin spaces", "\xC2\xA0\xE2\x80\x89\xE2\x80\xAF", "VexaBox"},
        {"two zero-width spaces", "\xE2\x80\x8B\xE2\x80\x8B", "VexaBox"},
        {"a byte order mark and direction marks", "\xEF\xBB\xBF\xE2\x80\x8E\xE2\x80\x8F", "VexaBox"},
        {"the blank braille pattern", "\xE2\xA0\x80\xE2\xA0\x80", "VexaBox"},
        {"an ideographic space (undrawable)", "\xE3\x80\x80", "VexaBox"},
        {"only emoji", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "VexaBox"},
        {"only controls", "\x01\x02\n", "VexaBox"},
        {"spaces around a letter stay", " a ", " a "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayerNameRule::Keep(c.text), c.kept);
    }
}

// A stored name of megabytes is read no further than the characters a name can hold.
TEST(PlayerNameRuleTest, AHugeNameIsCutToSixteenCharacters) {
    // 16u << 20 is 16 MiB of letters, of which the first sixteen remain.
    EXPECT_EQ(PlayerNameRule::Keep(std::string(16u << 20, 'W')), std::string(16, 'W'));
    // Dropped characters don't use up the limit, so the name is still found behind a megabyte of
    // line breaks.
    EXPECT_EQ(PlayerNameRule::Keep(std::string(1u << 20, '\n') + "Ann"), "Ann");
    std::string marks = "e";
    for (int i = 0; i < 100000; ++i) marks += "\xCC\x81";
    // Of the 100000 accents two stay on the e. The rest are skipped without ending the name, so
    // the f after them is kept.
    EXPECT_EQ(PlayerNameRule::Keep(marks + "f"),
              "e\xCC\x81\xCC\x81"
              "f");
}

}  // namespace
