#pragma once
// What a player name may hold, one rule for a name typed on the name screen and one read back from the
// store:
//   - at most kMaxCharacters characters as the player sees them (a letter with its accents is one);
//   - only characters the game's fonts draw as they are meant to look: DejaVu Sans and Sans Bold draw
//     them left to right, one glyph after another, so scripts written right to left or with joined
//     letters (Hebrew, Arabic, ...), emoji, CJK and Hangul are left out, with a word to the player;
//   - no control characters, no direction overrides or marks, no invisible format characters (zero
//     width spaces and joiners, byte order marks, soft hyphens), at most kMaxMarks accents a letter;
//   - a name with nothing visible in it (spaces, blank characters) is kDefaultName, the name an empty
//     field gives.
#include <cstddef>
#include <string>
#include <string_view>

class PlayerNameRule {
public:
    static constexpr std::size_t kMaxCharacters = 16;
    static constexpr std::size_t kMaxMarks = 2;
    static constexpr std::string_view kDefaultName = "VexaBox";

    struct Cleaned {
        std::string name;
        bool undrawable = false;  // a character the fonts cannot draw was left out
    };
    // The text with what a name may not hold left out, cut after kMaxCharacters characters. A blank
    // result stays blank (the player may still be typing).
    static Cleaned Clean(std::string_view text);
    // True when the name shows nothing: empty, or only spaces and blank characters.
    static bool IsBlank(std::string_view name);
    // The name to keep: cleaned, and kDefaultName when nothing visible is left.
    static std::string Keep(std::string_view text);
    // The name a stored record's name stands for. An empty stored name stays empty (no name was given
    // yet); any other is kept by the rule, and a change is logged once, quoting the stored text.
    static std::string FromStore(std::string_view stored);

    // Whether a name may hold the character.
    static bool Allowed(char32_t cp);
};
