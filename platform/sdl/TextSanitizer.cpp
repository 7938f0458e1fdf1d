/*
 * Rebuilds a byte string one decoded sequence at a time, choosing for each whether to copy,
 * replace or drop it; the decoder's length moves the position on in each case, ill-formed input
 * included.
 */
#include "platform/sdl/TextSanitizer.h"

#include "platform/text/Utf8.h"

namespace vx {

std::string SanitizeTextForFont(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Decoded d = utf8::Decode(bytes, i);
        const char32_t cp = d.codePoint;
        if (!d.valid) {
            out += utf8::kReplacementBytes;
        } else if (cp == '\n') {
            out += '\n';
        } else if (cp == '\t') {
            out += ' ';
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
            // dropped: control characters draw as boxes or end the string early
        } else {
            // The original bytes are copied, so nothing is encoded again.
            out.append(bytes.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
}

}  // namespace vx
