// One reading of UTF-8 for the game: ill-formed bytes become U+FFFD over their maximal subpart, unit
// boundaries never split a character, and graphemes group what a player sees as one character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Utf8.h"

namespace vx::utf8 {
namespace {

// What ill-formed input is expected to turn into: three bytes, whatever the length of the bad part
// it replaces.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// The bytes read unit by unit: each unit's code point and length.
std::vector<std::pair<char32_t, std::size_t>> Units(const std::string& s) {
    std::vector<std::pair<char32_t, std::size_t>> out;
    // Advancing by the decoded length works for bad bytes too, as long as Decode returns at least
    // 1 inside the text; a 0 here would loop forever.
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = Decode(s, i);
        out.emplace_back(d.codePoint, d.length);
        i += d.length;
    }
    return out;
}

TEST(Utf8Test, IllFormedBytesReadAsOneReplacementForEachMaximalSubpart) {
    struct Case {
        const char* what;
        std::string in;
        std::string sanitized;
        std::size_t codePoints;
    };
    // A bad sequence is replaced as one for as long as its bytes could still begin a character. E2
    // 82 could, so it gives one replacement. After E0 the next byte must be A0 to BF, so in E0 80
    // AF the lead stands alone and each stray byte adds another, three in all.
    const Case cases[] = {
        {"ascii", "box", "box", 3},
        {"empty", "", "", 0},
        {"two-byte Cyrillic", "\xD0\x9F\xD1\x80", "\xD0\x9F\xD1\x80", 2},
        {"four-byte emoji", "\xF0\x9F\x8E\x81!", "\xF0\x9F\x8E\x81!", 2},
        {"largest scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 1},
        {"never a lead",
         "a\xFF"
         "b",
         "a" + R + "b", 3},
        {"stray continuations, one each", "\x80\xBF", R + R, 2},
        {"cut short at the end", "ab\xC3", "ab" + R, 3},
        {"three-byte cut short: one for both bytes", "\xE2\x82x", R + "x", 2},
        {"four-byte cut short: one for three bytes", "\xF0\x9F\x8E", R, 1},
        {"overlong two-byte", "\xC0\xAF", R + R, 2},
        {"overlong three-byte: the lead alone", "\xE0\x80\xAF", R + R + R, 3},
        {"surrogate", "\xED\xA0\x80", R + R + R, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, 4},
        {"a lead interrupted by a lead", "\xE2\xD0\x9F", R + "\xD0\x9F", 2},
        {"NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sanitize(c.in), c.sanitized);
        // Text is valid exactly when cleaning it changes nothing. The last check of the loop makes
        // sure that cleaned text needs no second pass.
        EXPECT_EQ(IsValid(c.in), c.in == c.sanitized);
        EXPECT_EQ(CountCodePoints(c.in), c.codePoints);
        EXPECT_TRUE(IsValid(Sanitize(c.in)));
    }
    // The lengths 2, 1 and 4 add up to the seven input bytes: a replaced unit reports the bytes it
    // used, not the three bytes of U+FFFD.
    EXPECT_EQ(Units("\xE2\x82x\xF0\x9F\x8E\x81"),
              (std::vector<std::pair<char32_t, std::size_t>>{{0xFFFD, 2}, {'x', 1}, {0x1F381, 4}}));
}

TEST(Utf8Test, EncodeRoundTripsAndRefusesNonScalars) {
    // Mostly the values on either side of a change in encoded length, such as 7F and 80 for one
    // and two bytes. U+FFFD is here because a real one must decode as valid, which sets it apart
    // from a replacement.
    for (char32_t cp : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                        char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        const std::string bytes = Encode(cp);
        const Decoded d = Decode(bytes, 0);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.codePoint, cp);
        EXPECT_EQ(d.length, bytes.size());
    }
    EXPECT_EQ(Encode(0xD800), R);
    EXPECT_EQ(Encode(0x110000), R);
    EXPECT_EQ(Decode("a", 5).length, 0u);  // past the end
}

TEST(Utf8Test, BoundariesNeverSplitACharacterEvenInBadBytes) {
    // a | П (2) | € (3) | stray 80 | cut-short E2 82 (2) | lone lead C3 | 🎁 (4)
    const std::string s = "a\xD0\x9F\xE2\x82\xAC\x80\xE2\x82\xC3\xF0\x9F\x8E\x81";
    // Where each unit in the string above begins. The whole text has 14 bytes, and the last unit
    // starts at 10.
    const std::vector<std::size_t> starts = {0, 1, 3, 6, 7, 9, 10};
    const std::size_t end = s.size();
    // Runs two positions past the end to cover out-of-range input. Inside the euro sign, at 4,
    // floor is 3, next is 6 and previous is 3; at 14 and beyond, floor and next are 14 and
    // previous is 10.
    for (std::size_t pos = 0; pos <= end + 2; ++pos) {
        SCOPED_TRACE(pos);
        std::size_t floor = 0, next = end;
        for (std::size_t b : starts)
            if (b <= pos) floor = b;
        // Walks backwards, so the last assignment leaves the smallest start above `pos`; with
        // none, `next` stays at the end.
        for (auto it = starts.rbegin(); it != starts.rend(); ++it)
            if (*it > pos) next = *it;
        if (pos >= end) floor = end;
        EXPECT_EQ(FloorBoundary(s, pos), floor);
        EXPECT_EQ(NextBoundary(s, pos), next);
        std::size_t previous = 0;
        for (std::size_t b : starts)
            if (b < std::min(pos, end)) previous = b;
        EXPECT_EQ(PreviousBoundary(s, pos), previous);
    }
    EXPECT_EQ(PrefixBytes(s, 0), 0u);
    // Three code points are 1 + 2 + 3 bytes.
    EXPECT_EQ(PrefixBytes(s, 3), 6u);
    EXPECT_EQ(PrefixBytes(s, 5), 9u);  // the cut-short sequence counts as one
    EXPECT_EQ(PrefixBytes(s, 99), end);
    // A run of stray continuation bytes longer than any character: each is its own unit.
    const std::string strays = "x\x80\x80\x80\x80\x80";
    // Skipping back over continuation bytes until a lead appears would land on 'x' at 0. The
    // search must notice that these bytes do not belong to it.
    EXPECT_EQ(PreviousBoundary(strays, 6), 5u);
    EXPECT_EQ(PreviousBoundary(strays, 2), 1u);
}

TEST(Utf8Test, GraphemesAreWhatAPlayerSeesAsOneCharacter) {
    const std::string flag = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6";  // regional indicators U A
    const std::string family =                                    // man ZWJ woman ZWJ girl
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string accented = "e\xCC\x81";                      // e + combining acute
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up + skin tone
    struct Case {
        const char* what;
        std::string text;
        // Byte offsets from the start of the text, so each end is also the start of the next
        // grapheme.
        std::vector<std::size_t> ends;  // where each grapheme ends
    };
    // Indicators pair up from the start of their run. In "a lone indicator then a flag" the first
    // two therefore form a pair ending at 8, and the last is left alone up to 12. The family is
    // one grapheme of 18 bytes: three 4-byte people and two 3-byte joiners.
    const Case cases[] = {
        {"empty", "", {}},
        {"letters", "ab", {1, 2}},
        {"Cyrillic", "\xD0\x9F\xD1\x80", {2, 4}},
        {"a flag", flag, {8}},
        {"two flags pair from the start", flag + flag, {8, 16}},
        {"a lone indicator then a flag", "\xF0\x9F\x87\xBA" + flag, {8, 12}},
        {"a family", family, {family.size()}},
        {"an accent stays on its letter", "x" + accented + "y", {1, 4, 5}},
        {"a skin tone", thumb, {8}},
        {"CR LF is one", "a\r\nb", {1, 3, 4}},
        {"bad bytes are characters of their own", "a\xFF\xE2\x82" + accented, {1, 2, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountGraphemes(c.text), c.ends.size());
        std::size_t start = 0;
        for (std::size_t i = 0; i < c.ends.size(); ++i) {
            EXPECT_EQ(GraphemePrefixBytes(c.text, i + 1), c.ends[i]);
            EXPECT_EQ(NextGrapheme(c.text, start), c.ends[i]);
            // Stepping back must agree with stepping forward. For a run of indicators the two
            // before the cursor are not enough: the pairing depends on how many come before them.
            EXPECT_EQ(PreviousGrapheme(c.text, c.ends[i]), start);
            EXPECT_EQ(FloorGrapheme(c.text, start), start);
            // A one-byte grapheme has no inside. In longer ones start + 1 may fall within a
            // character, and both calls must still find the edges of the whole grapheme.
            if (c.ends[i] - start > 1) {  // from inside the grapheme
                EXPECT_EQ(NextGrapheme(c.text, start + 1), c.ends[i]);
                EXPECT_EQ(FloorGrapheme(c.text, c.ends[i] - 1), start);
            }
            start = c.ends[i];
        }
        EXPECT_EQ(GraphemePrefixBytes(c.text, 0), 0u);
        // Asking for more graphemes than there are gives the whole text, and stepping beyond
        // either end stays there.
        EXPECT_EQ(GraphemePrefixBytes(c.text, 99), c.text.size());
        EXPECT_EQ(NextGrapheme(c.text, c.text.size()), c.text.size());
        EXPECT_EQ(PreviousGrapheme(c.text, 0), 0u);
    }
}

}  // namespace
}  // namespace vx::utf8
