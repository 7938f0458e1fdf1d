#include "platform/text/Utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>

namespace vx::utf8 {

namespace {

uint8_t Byte(std::string_view s, std::size_t i) {
    return static_cast<uint8_t>(s[i]);
}

bool IsContinuation(uint8_t b) {
    return (b & 0xC0u) == 0x80u;
}

// Calls `boundary(pos)` at every grapheme boundary after the start, in order, up to and including the
// end of the text, until it returns false.
template <class F>
void ForEachGraphemeEnd(std::string_view text, F&& boundary) {
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Decoded d = Decode(text, pos);
        if (pos > 0 && utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                        static_cast<utf8proc_int32_t>(d.codePoint), &state))
            if (!boundary(pos)) return;
        previous = d.codePoint;
        pos += d.length;
    }
    if (!text.empty()) boundary(text.size());
}

}  // namespace

Decoded Decode(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {};
    const uint8_t b0 = Byte(text, pos);
    if (b0 < 0x80) return {b0, 1, true};
    // The well-formed sequences: the lead byte fixes the length and the range of the second byte
    // (which rules out overlong forms, surrogates and values above U+10FFFF); later bytes are 80..BF.
    std::size_t length;
    char32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {kReplacement, 1, false};  // a stray continuation byte or a byte that never leads
    }
    for (std::size_t k = 1; k < length; ++k) {
        const std::size_t i = pos + k;
        const uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (i >= text.size() || Byte(text, i) < min || Byte(text, i) > max)
            return {kReplacement, k, false};  // the maximal subpart: the bytes that could still fit
        cp = (cp << 6) | (Byte(text, i) & 0x3Fu);
    }
    return {cp, length, true};
}

bool IsScalar(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void Append(std::string& out, char32_t cp) {
    if (!IsScalar(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = Decode(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = Decode(text, i);
        if (d.valid)
            out.append(text.substr(i, d.length));
        else
            out += kReplacementBytes;
        i += d.length;
    }
    return out;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) i += Decode(text, i).length;
    return n;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += Decode(text, i).length;
    return i;
}

std::size_t PreviousBoundary(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    if (pos == 0) return 0;
    // The nearest byte that is not a continuation byte always starts a unit (a unit takes only
    // continuation bytes after its first), and a unit is at most four bytes long: walk on from there.
    for (std::size_t k = 1; k <= 4 && k <= pos; ++k) {
        std::size_t q = pos - k;
        if (IsContinuation(Byte(text, q))) continue;
        for (;;) {
            const std::size_t next = q + Decode(text, q).length;
            if (next >= pos) return q;
            q = next;
        }
    }
    return pos - 1;  // a stray continuation byte, a unit of its own
}

std::size_t FloorBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    return PreviousBoundary(text, pos + 1);  // the start of the unit holding byte `pos`
}

std::size_t NextBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    const std::size_t start = FloorBoundary(text, pos);
    return start + Decode(text, start).length;
}

std::size_t CountGraphemes(std::string_view text) {
    std::size_t n = 0;
    ForEachGraphemeEnd(text, [&](std::size_t) {
        ++n;
        return true;
    });
    return n;
}

std::size_t GraphemePrefixBytes(std::string_view text, std::size_t count) {
    if (count == 0) return 0;
    std::size_t n = 0, end = text.size();
    ForEachGraphemeEnd(text, [&](std::size_t at) {
        if (++n < count) return true;
        end = at;
        return false;
    });
    return end;
}

std::size_t NextGrapheme(std::string_view text, std::size_t pos) {
    std::size_t end = text.size();
    ForEachGraphemeEnd(text, [&](std::size_t at) {
        if (at <= pos) return true;
        end = at;
        return false;
    });
    return end;
}

std::size_t PreviousGrapheme(std::string_view text, std::size_t pos) {
    std::size_t start = 0;
    ForEachGraphemeEnd(text, [&](std::size_t at) {
        if (at >= pos) return false;
        start = at;
        return true;
    });
    return start;
}

std::size_t FloorGrapheme(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    return PreviousGrapheme(text, pos + 1);  // the start of the grapheme holding byte `pos`
}

}  // namespace vx::utf8
