#pragma once
// Makes any byte string safe to hand to the font renderer.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

// Well-formed UTF-8 for drawing: every byte that does not belong to a valid sequence (stray
// continuation bytes, truncated or overlong sequences, surrogates, code points above U+10FFFF) becomes
// U+FFFD; a tab becomes a space; '\n' is kept; other control characters (NUL, CR, DEL, C1) are dropped.
std::string SanitizeTextForFont(std::string_view bytes);

// The byte length of the first `codePoints` code points of well-formed UTF-8 (all of it when shorter).
std::size_t Utf8PrefixBytes(std::string_view utf8, std::size_t codePoints);

}  // namespace vx
