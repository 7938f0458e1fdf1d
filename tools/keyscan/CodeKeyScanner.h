#pragma once
// Finds the translation keys the game's code passes to its lookups as string literals, so that
// `vexabox validate` can check them against both language files without a list kept by hand. It reads
// C++ source text (comments, character literals and raw strings are skipped) and looks at the calls
//   Pop(KEY), Refuse(KEY), GetTraduction(KEY)    the toasts and the direct lookups
//   Translate(KEY), Translate(KEY, n)            a TextTranslator (not Translate(KEY, true): untranslated)
//   Translate(RARITY, count, KEY)                the rarity count line (its first and last arguments)
//   Translate(size, colour, KEY, size, colour, text)
//   Translated(object, KEY, ...)                 the scene kit's translated caption
// where KEY is a literal, or a choice between literals (on ? "on" : "off"). An argument built with
// `+` ("box_" + name) is a key made from content; validate checks those from the content itself. An
// empty literal is no lookup (a caption that keeps its authored text).
#include <string>
#include <string_view>
#include <vector>

class CodeKeyScanner {
public:
    struct Use {
        std::string key;
        std::string file;
        int line = 0;
        bool operator==(const Use&) const = default;
    };
    static std::vector<Use> Scan(std::string_view source, const std::string& file);
};
