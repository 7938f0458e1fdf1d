// UTF-8 decoding: any bytes and any position give answers inside the text that agree with each other.
#include "platform/text/Utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"

namespace utf8 = vx::utf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string clean = utf8::Sanitize(text);
    FUZZ_CHECK(utf8::IsValid(clean));
    FUZZ_CHECK(utf8::IsValid(text) == (clean == text));
    FUZZ_CHECK(utf8::CountCodePoints(clean) == utf8::CountCodePoints(text));
    FUZZ_CHECK(utf8::Sanitize(clean) == clean);

    // Walking unit by unit covers the text exactly, each unit 1..4 bytes.
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++units) {
        const utf8::Decoded d = utf8::Decode(text, at);
        FUZZ_CHECK(d.length >= 1 && d.length <= 4 && at + d.length <= text.size());
        FUZZ_CHECK(utf8::NextBoundary(text, at) == at + d.length);
        FUZZ_CHECK(utf8::PreviousBoundary(text, at + d.length) == at);
        at += d.length;
    }
    FUZZ_CHECK(units == utf8::CountCodePoints(text));
    FUZZ_CHECK(utf8::PrefixBytes(text, units) == text.size());

    // Graphemes tile the text too, and never cut inside a unit. (Each grapheme call walks from the
    // start, so this part is kept to texts of a caption's length.)
    if (text.size() <= 128) {
        std::size_t graphemes = 0;
        for (std::size_t at = 0; at < text.size(); ++graphemes) {
            const std::size_t next = utf8::NextGrapheme(text, at);
            FUZZ_CHECK(next > at && next <= text.size());
            FUZZ_CHECK(utf8::FloorBoundary(text, next) == next);
            FUZZ_CHECK(utf8::PreviousGrapheme(text, next) == at);
            FUZZ_CHECK(utf8::FloorGrapheme(text, next - 1) == at);
            at = next;
        }
        FUZZ_CHECK(graphemes == utf8::CountGraphemes(text));
        FUZZ_CHECK(utf8::GraphemePrefixBytes(text, graphemes) == text.size());
    }
    for (std::size_t pos = 0; pos <= text.size() + 1 && pos < 64; ++pos) {
        FUZZ_CHECK(utf8::FloorBoundary(text, pos) <= std::min(pos, text.size()));
        FUZZ_CHECK(utf8::FloorGrapheme(text, pos) <= std::min(pos, text.size()));
    }
    return 0;
}
