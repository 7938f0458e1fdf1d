// The box definitions file: any text reads without a fault; a file with a problem gives no boxes, and
// the boxes of a good one keep the authoring rules the roll relies on.
#include <cstdint>
#include <string_view>

#include "boxes/BoxCatalogue.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BoxCatalogue catalogue = BoxCatalogue::Parse(text);
    if (!catalogue.ok()) FUZZ_CHECK(catalogue.boxes.empty());
    for (const auto& box : catalogue.boxes) {
        FUZZ_CHECK(catalogue.Find(box.name) == &box);
        FUZZ_CHECK(box.BoxPrice >= 0);
        FUZZ_CHECK(1 <= box.CoinChance_values[0] && box.CoinChance_values[0] <= box.CoinChance_values[1]);
        FUZZ_CHECK(0 <= box.GemChance_values[0] && box.GemChance_values[0] <= box.GemChance_values[1]);
        FUZZ_CHECK(0 <= box.PowerPointChance_values[0] &&
                   box.PowerPointChance_values[0] <= box.PowerPointChance_values[1]);
    }
    return 0;
}
