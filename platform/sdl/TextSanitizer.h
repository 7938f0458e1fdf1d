#pragma once
// Makes any byte string safe to hand to the font renderer.
#include <string>
#include <string_view>

namespace vx {

// Well-formed UTF-8 for drawing, read as everywhere else in the game (platform/text/Utf8.h): each
// ill-formed sequence (stray continuation bytes, a sequence cut short, overlong forms, surrogates, code
// points above U+10FFFF) becomes one U+FFFD; a tab becomes a space; '\n' is kept; other control
// characters (NUL, CR, DEL, C1) are dropped.
std::string SanitizeTextForFont(std::string_view bytes);

}  // namespace vx
