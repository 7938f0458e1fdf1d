// The skirmer catalogue file, read beside a good price table: any text reads without a fault, and a
// catalogue with a problem holds nothing (the game never plays half a collection).
#include <cstdint>
#include <string_view>

#include "characters/SkirmerCatalogue.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::string_view kCosts =
    R"({"upgradeCost_List": [{"price": 0, "needPoints": 0}, {"price": 250, "needPoints": 20},
    {"price": 600, "needPoints": 50}, {"price": 1200, "needPoints": 100}, {"price": 2500, "needPoints": 200},
    {"price": 5000, "needPoints": 400}, {"price": 9000, "needPoints": 750}, {"price": 15000, "needPoints": 1250},
    {"price": 25000, "needPoints": 2000}, {"price": 40000, "needPoints": 3000}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SkirmerCatalogue catalogue = SkirmerCatalogue::Parse(text, kCosts);
    if (!catalogue.ok()) {
        FUZZ_CHECK(catalogue.skirmers.empty() && catalogue.upgradeCosts.empty());
    } else {
        FUZZ_CHECK(!catalogue.skirmers.empty());
        for (const auto& s : catalogue.skirmers) FUZZ_CHECK(catalogue.Find(s.name) == &s);
    }
    return 0;
}
