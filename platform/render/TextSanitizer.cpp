#include "platform/render/TextSanitizer.h"

#include <cstdint>

namespace vx {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

uint8_t Byte(std::string_view s, std::size_t i) {
    return static_cast<uint8_t>(s[i]);
}

// Length of the valid sequence starting at `i` (0 when the bytes there are not a valid sequence) and
// its code point.
std::size_t ValidSequence(std::string_view s, std::size_t i, char32_t& cp) {
    const uint8_t b0 = Byte(s, i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;  // no overlongs
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;  // no overlongs
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const uint8_t b = Byte(s, i + k);
        const uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return len;
}

}  // namespace

std::string SanitizeTextForFont(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const std::size_t len = ValidSequence(bytes, i, cp);
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (cp == '\n') {
            out += '\n';
        } else if (cp == '\t') {
            out += ' ';
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
            // dropped: control characters draw as boxes or end the string early
        } else {
            out.append(bytes.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::size_t Utf8PrefixBytes(std::string_view utf8, std::size_t codePoints) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < codePoints && i < utf8.size(); ++n) {
        ++i;
        while (i < utf8.size() && (Byte(utf8, i) & 0xC0u) == 0x80u) ++i;
    }
    return i;
}

}  // namespace vx
