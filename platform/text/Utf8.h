#pragma once
// UTF-8 for the whole game: one reading of bytes, so a bad byte looks the same in a caption, a typed
// name, the log and a scene dump.
//
// Decoding follows the Unicode "maximal subpart" practice: an ill-formed sequence becomes one U+FFFD
// for its longest prefix that could have begun a valid sequence (at least one byte), and decoding
// carries on after it, so one bad byte never swallows the good text that follows. "\xE2\x82x" is
// U+FFFD then 'x'; "\xC0\xAF" (an overlong '/') is two U+FFFD; a surrogate or a code point above
// U+10FFFF is one U+FFFD a byte.
//
// Positions are byte offsets. A "unit" is one decoded code point or one ill-formed sequence; every
// function that walks text walks it by units, so a position returned here is always a unit boundary.
// Grapheme clusters (what a player sees as one character: a flag, a family emoji, a letter with its
// combining accent) follow the Unicode segmentation rules through libutf8proc.
//
//   std::string name = vx::utf8::Sanitize(typed);                 // well-formed, U+FFFD for bad bytes
//   size_t cut = vx::utf8::GraphemePrefixBytes(name, 16);         // the first 16 visible characters
//   size_t back = vx::utf8::PreviousGrapheme(name, caret);        // where Backspace deletes from
//
// Nothing here allocates but Encode, Append and Sanitize; nothing throws; any byte string is valid
// input and any position past the end is read as the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// One unit of text at a position.
struct Decoded {
    char32_t codePoint = kReplacement;  // U+FFFD for an ill-formed sequence
    std::size_t length = 0;             // bytes taken: 1..4; 0 only at or past the end
    bool valid = false;                 // false for an ill-formed sequence (and at the end)
};

// The unit starting at byte `pos`.
Decoded Decode(std::string_view text, std::size_t pos);

// True for a Unicode scalar value (not a surrogate, not above U+10FFFF).
bool IsScalar(char32_t cp);
// The UTF-8 bytes of a code point; a value that is not a scalar value encodes as U+FFFD.
std::string Encode(char32_t cp);
void Append(std::string& out, char32_t cp);

// True when the bytes are well-formed UTF-8 throughout.
bool IsValid(std::string_view text);
// The text as well-formed UTF-8: each ill-formed sequence becomes one U+FFFD, all else is kept.
std::string Sanitize(std::string_view text);

// Code points in the text (an ill-formed sequence counts as the one U+FFFD it reads as).
std::size_t CountCodePoints(std::string_view text);
// The byte length of the first `count` units (all of the text when it has fewer).
std::size_t PrefixBytes(std::string_view text, std::size_t count);

// The start of the unit that ends at `pos` or contains byte pos-1: where deleting one code point back
// from `pos` begins. 0 at the start.
std::size_t PreviousBoundary(std::string_view text, std::size_t pos);
// The end of the unit containing byte `pos`; the text's size at or past the end.
std::size_t NextBoundary(std::string_view text, std::size_t pos);
// The greatest unit boundary at or before `pos`: where the text can be cut without splitting a
// character's bytes. `pos` past the end gives the text's size.
std::size_t FloorBoundary(std::string_view text, std::size_t pos);

// Grapheme clusters. These walk from the start of the text (rules such as flags pair up regional
// indicators from the beginning), so they cost time in proportion to the text: meant for names,
// captions and typed fields, not for megabytes.
std::size_t CountGraphemes(std::string_view text);
// The byte length of the first `count` graphemes (all of the text when it has fewer).
std::size_t GraphemePrefixBytes(std::string_view text, std::size_t count);
// The end of the grapheme containing byte `pos` (the text's size at or past the end).
std::size_t NextGrapheme(std::string_view text, std::size_t pos);
// The start of the grapheme that ends at `pos` or contains byte pos-1 (0 at the start).
std::size_t PreviousGrapheme(std::string_view text, std::size_t pos);
// The greatest grapheme boundary at or before `pos`: where the text can be cut without splitting what
// the player sees as one character. `pos` past the end gives the text's size.
std::size_t FloorGrapheme(std::string_view text, std::size_t pos);

}  // namespace vx::utf8
