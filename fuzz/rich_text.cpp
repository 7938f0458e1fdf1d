// Rich-text markup: any bytes split into runs whose sizes are usable and whose text, end to end, is the
// markup less its valid tags.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const auto runs = vx::ParseRichText(markup, 36, vx::Color{1, 1, 1, 1});
    std::string joined;
    for (const vx::TextRun& run : runs) {
        FUZZ_CHECK(std::isfinite(run.size));
        FUZZ_CHECK(std::isfinite(run.color.r) && std::isfinite(run.color.g) && std::isfinite(run.color.b) &&
                   std::isfinite(run.color.a));
        joined += run.text;
    }
    FUZZ_CHECK(joined == vx::StripRichText(markup));
    return 0;
}
