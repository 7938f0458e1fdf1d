// The shop's exchange offers file: any text reads without a fault, and every offer kept keeps the rules.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ShopCatalogue.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<std::string> problems;
    const bool clean = ShopCatalogue::ParseOffers(text, "Shop/offers.json", offers, problems);
    FUZZ_CHECK(clean == problems.empty());
    for (const auto& offer : offers) FUZZ_CHECK(offer.get >= 1 && offer.give >= 0);
    return 0;
}
