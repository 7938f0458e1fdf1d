// The level-up price table, read beside a good one-skirmer catalogue: any text reads without a fault,
// and a table with a problem leaves the catalogue empty.
#include <cstdint>
#include <string_view>

#include "characters/SkirmerCatalogue.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::string_view kSkirmers =
    R"({"skirmers": [{"name": "Tobbo", "offence_num": 2, "defence_num": 3, "utility_num": 1,
    "Rarity": "Common", "color_rarity": "#B9C7D6", "FighterType": "Tank", "PortraitFace": "sk_tobbo_portrait",
    "Background": "sk_tobbo_bg", "Skins": ["sk_tobbo_body"], "voice": ["voice_tobbo_1.ogg"]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SkirmerCatalogue catalogue = SkirmerCatalogue::Parse(kSkirmers, text);
    if (!catalogue.ok()) {
        FUZZ_CHECK(catalogue.skirmers.empty() && catalogue.upgradeCosts.empty());
    } else {
        FUZZ_CHECK(catalogue.upgradeCosts.size() >= static_cast<std::size_t>(SkirmerCatalogue::kMinCostRows));
        for (const auto& row : catalogue.upgradeCosts) FUZZ_CHECK(row.price >= 0 && row.needPoints >= 0);
    }
    return 0;
}
