#pragma once
// One exchange offer of the shop, read from content/Shop/offers.json (see ShopCatalogue).
// `costType` names the currency the player RECEIVES: a `coin` offer charges `give` gems and pays `get`
// coins; a `gem` offer charges `give` coins and pays `get` gems. An advert offer (`advert`) charges
// nothing and pays `get` of its currency once a rewarded video was watched to the end.
#include <string>

enum class cost_Type : int { gem = 0, coin = 1 };

class shopElement_Scriptableobj {
public:
    std::string name;  // the offer's button is "offer_<name>"
    int give = 0;      // the price, in the other currency; advert offers do not read it
    int get = 0;       // the amount received
    cost_Type costType = cost_Type::gem;
    bool advert = false;  // bound to shop::ADSExchanger instead of shop::Exchanger
};
