/*
 * Runs markup through the rich text parser and compares the runs it returns, each with a text, a
 * size and a colour, with a table of expected pieces. The same table checks the stripper, whose
 * output must equal the joined text of those pieces. Size and colour tags that are accepted change
 * the style and vanish from the text; whatever is refused stays in it as typed. A second test
 * looks up colour names directly, without the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

using namespace vx;

namespace {

// The channels are exact 255ths so that the merging case can name this same colour as a code: 0x1A
// is 26, 0x33 is 51 and 0x4D is 77. A rounded decimal could keep those runs apart.
const Color kBase{26 / 255.0f, 51 / 255.0f, 77 / 255.0f, 1};  // #1A334D
const Color kRed{1, 0, 0, 1};
const Color kWhite = Color::White();
constexpr float kSize = 36;

// An expected run, turned into a TextRun in the loop below so that both sides go through Describe.
struct Piece {
    std::string text;
    float size;
    Color color;
};

// Flattens the runs into one string, so a failed comparison prints them whole. std::to_string
// writes six decimals, and smaller differences in size or colour go unnoticed.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        out += "[" + r.text + "|" + std::to_string(r.size) + "|" + std::to_string(r.color.r) + "," +
               std::to_string(r.color.g) + "," + std::to_string(r.color.b) + "," + std::to_string(r.color.a) +
               "]";
    return out;
}

TEST(RichText, ParsesValidTagsAndKeepsEverythingElseLiteral) {
    const Color sky{0x55 / 255.0f, 0xCA / 255.0f, 0xFC / 255.0f, 1};
    struct Case {
        const char* name;
        std::string markup;
        std::vector<Piece> want;
    };
    // Sizes and colours nest separately. In "<size=10><color=red>a</size>b</color>c" the first
    // closing tag returns b to size 36 while it stays red, and the second returns c to the base
    // colour. A refused opening tag opens nothing, which is why the "</color>" after
    // "<color=sparkly>x" stays literal too. In an eight-digit code the last pair is alpha: 80 is
    // 128 of 255.
    const std::vector<Case> cases = {
        {"plain text", "abc", {{"abc", kSize, kBase}}},
        {"empty", "", {}},
        {"size then back to base", "<size=40>a</size>b", {{"a", 40, kBase}, {"b", kSize, kBase}}},
        {"decimal size", "<size=12.5>a", {{"a", 12.5f, kBase}}},
        {"colour by name, any case", "<color=Red>a</color>", {{"a", kSize, kRed}}},
        {"colour by code", "<color=#55CAFC>3/25</color>", {{"3/25", kSize, sky}}},
        {"colour with alpha", "<color=#FF000080>a</color>", {{"a", kSize, {1, 0, 0, 128 / 255.0f}}}},
        {"quoted value", "<color=\"red\">a</color>", {{"a", kSize, kRed}}},
        {"nested",
         "<color=red>a<size=20>b</size>c</color>d",
         {{"a", kSize, kRed}, {"b", 20, kRed}, {"c", kSize, kRed}, {"d", kSize, kBase}}},
        {"a closing tag ends the innermost of its kind",
         "<size=10><size=20>a</size>b</size>c",
         {{"a", 20, kBase}, {"b", 10, kBase}, {"c", kSize, kBase}}},
        {"kinds close independently",
         "<size=10><color=red>a</size>b</color>c",
         {{"a", 10, kRed}, {"b", kSize, kRed}, {"c", kSize, kBase}}},
        {"the game's two-part caption",
         "<size=40><color=white>Skirmers</color></size> <size=40><color=#55CAFC>3/25</color></size>",
         {{"Skirmers", 40, kWhite}, {" ", kSize, kBase}, {"3/25", 40, sky}}},
        {"unclosed tags simply end", "<size=30><color=red>abc", {{"abc", 30, kRed}}},
        {"same style runs merge", "a<color=#1A334D>b</color>c<size=36>d</size>", {{"abcd", kSize, kBase}}},
        {"UTF-8 passes untouched",
         "<color=red>Привет</color> мир😀",
         {{"Привет", kSize, kRed}, {" мир😀", kSize, kBase}}},
        {"closing with nothing open", "a</size>b</color>", {{"a</size>b</color>", kSize, kBase}}},
        {"unknown tags", "<b>bold</b> <i>x</i>", {{"<b>bold</b> <i>x</i>", kSize, kBase}}},
        {"size not a number", "<size=abc>x", {{"<size=abc>x", kSize, kBase}}},
        {"size zero", "<size=0>x", {{"<size=0>x", kSize, kBase}}},
        {"size negative", "<size=-3>x", {{"<size=-3>x", kSize, kBase}}},
        {"size with a trailing dot", "<size=3.>x", {{"<size=3.>x", kSize, kBase}}},
        {"size too large to hold",
         "<size=" + std::string(60, '9') + ">x",
         {{"<size=" + std::string(60, '9') + ">x", kSize, kBase}}},
        {"spaces in a tag", "<size = 40>x", {{"<size = 40>x", kSize, kBase}}},
        {"unknown colour name", "<color=sparkly>x</color>", {{"<color=sparkly>x</color>", kSize, kBase}}},
        {"short colour code", "<color=#12345>x", {{"<color=#12345>x", kSize, kBase}}},
        {"bad hex digit", "<color=#GG0000>x", {{"<color=#GG0000>x", kSize, kBase}}},
        {"empty value", "<color=>x<size=>", {{"<color=>x<size=>", kSize, kBase}}},
        {"a lone '<'", "1 < 2", {{"1 < 2", kSize, kBase}}},
        {"unterminated tag", "a<size=40", {{"a<size=40", kSize, kBase}}},
        {"'<' before a real tag", "<<size=20>x", {{"<", kSize, kBase}, {"x", 20, kBase}}},
        {"'>' alone", "a > b", {{"a > b", kSize, kBase}}},
        {"line breaks stay", "a\n<size=20>b\n</size>", {{"a\n", kSize, kBase}, {"b\n", 20, kBase}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextRun> got = ParseRichText(c.markup, kSize, kBase);
        std::vector<TextRun> want;
        // Built from the expected pieces rather than listed apart, so the stripper has to accept
        // and refuse exactly the tags the parser does.
        std::string plain;
        for (const Piece& r : c.want) {
            want.push_back({r.text, r.size, r.color});
            plain += r.text;
        }
        EXPECT_EQ(Describe(got), Describe(want));
        EXPECT_EQ(StripRichText(c.markup), plain);
    }
}

TEST(RichText, ColourNames) {
    struct Case {
        const char* name;
        // Packed as 0xRRGGBB and unpacked by shifts below: 0xFFA500 gives 255, 165 and 0. Alpha is
        // expected to be 1 for a named colour.
        unsigned rgb;
    };
    const Case known[] = {{"white", 0xFFFFFF},   {"black", 0x000000},     {"green", 0x008000},
                          {"lime", 0x00FF00},    {"grey", 0x808080},      {"gray", 0x808080},
                          {"orange", 0xFFA500},  {"lightblue", 0xADD8E6}, {"aqua", 0x00FFFF},
                          {"FUCHSIA", 0xFF00FF}, {"navy", 0x000080},      {"maroon", 0x800000}};
    for (const Case& c : known) {
        Color got;
        ASSERT_TRUE(ColorFromName(c.name, got)) << c.name;
        EXPECT_EQ(got, (Color{((c.rgb >> 16) & 0xFF) / 255.0f, ((c.rgb >> 8) & 0xFF) / 255.0f,
                              (c.rgb & 0xFF) / 255.0f, 1}))
            << c.name;
    }
    // "re" and "redd" show that the whole name must match, not a prefix, and a code is not a name.
    for (const char* bad : {"", "redd", "re", "light blue", "#FF0000"}) {
        // Starts from a known colour to show that a failed lookup leaves the caller's value as it
        // was.
        Color out = kBase;
        EXPECT_FALSE(ColorFromName(bad, out)) << bad;
        EXPECT_EQ(out, kBase) << bad;
    }
}

}  // namespace
