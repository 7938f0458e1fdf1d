#pragma once
// The shop's authored content: the exchange offers (content/Shop/offers.json) and the bonus link
// buttons (content/Shop/bonuses.json).
//
//   {"offers": [{"name": "coins_small", "give": 30, "get": 300, "costType": "coin", "advert": false}, ...]}
//   {"bonuses": [{"name": "bonus_channel", "youtube": true, "url": "https://...", "url_rus": "https://...",
//                 "url_eng": "https://...", "gem_value": 30}, ...]}
//
// Offers: `name` (letters, digits and "_", unique), `get` (1 to 2147483647), `costType` ("gem" or
// "coin", the currency received), `advert` (optional, false by default) and, unless it is an advert
// offer, `give` (0 to 2147483647).
// Bonuses: `name` (letters, digits and "_", unique), `url` (an http or https link), `gem_value`
// (0 to 2147483647), `youtube` (optional, false by default), and `url_rus` and `url_eng` (links,
// required when `youtube` is true; otherwise optional and may be empty).
//
// Each file holds at least one entry. A loader (through core/ContentFields) never throws and never stops
// at the first problem: every problem becomes one line "FILE:ENTRY.FIELD: what is wrong", ENTRY being
// the entry's name, or offers[i] when it has no usable name of its own (for example
// "Shop/offers.json:coins_small.give: must be a whole number from 0 to 2147483647, not -1"), and only
// entries without problems are kept. Unknown fields are problems too (they are usually misspelt ones).
#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusDefinition.h"
#include "economy/shopElement_Scriptableobj.h"

namespace vx {
class Resources;
}

class ShopCatalogue {
public:
    static constexpr const char* kOffersPath = "Shop/offers.json";
    static constexpr const char* kBonusesPath = "Shop/bonuses.json";

    // Parse `text` (named `file` in the problem lines); true when there was no problem.
    static bool ParseOffers(std::string_view text, const std::string& file,
                            std::vector<shopElement_Scriptableobj>& out, std::vector<std::string>& problems);
    static bool ParseBonuses(std::string_view text, const std::string& file,
                             std::vector<BonusDefinition>& out, std::vector<std::string>& problems);

    // Read and parse both files from the game's resources; a missing file is a problem.
    static bool Load(const vx::Resources& resources, std::vector<shopElement_Scriptableobj>& offers,
                     std::vector<BonusDefinition>& bonuses, std::vector<std::string>& problems);
};
