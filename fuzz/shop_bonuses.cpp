// The bonus link buttons file: any text reads without a fault, and every bonus kept opens only web links.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ShopCatalogue.h"
#include "fuzz/FuzzCheck.h"

namespace {

// An http or https link (the scheme in any case, as links allow), with no space or control character.
bool WebLinkOrEmpty(const std::string& url, bool mayBeEmpty) {
    if (url.empty()) return mayBeEmpty;
    std::string scheme;
    for (const char c : url.substr(0, url.find("://")))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    const bool clean = ShopCatalogue::ParseBonuses(text, "Shop/bonuses.json", bonuses, problems);
    FUZZ_CHECK(clean == problems.empty());
    for (const auto& bonus : bonuses) {
        FUZZ_CHECK(WebLinkOrEmpty(bonus.url, false) && bonus.gem_value >= 0);
        FUZZ_CHECK(WebLinkOrEmpty(bonus.url_rus, true) && WebLinkOrEmpty(bonus.url_eng, true));
    }
    return 0;
}
