/*
 * Converts price types to and from their names, with the reverse lookup testing against the
 * forward one so that both directions share one spelling.
 */
#include "boxes/BoxScriptableObjects.h"

const char* BoxScriptableObjects::PriceTypeName(PriceTypes type) {
    switch (type) {
        case PriceTypes::Coin:
            return "Coin";
        case PriceTypes::Gem:
            return "Gem";
        case PriceTypes::VexaBox:
            return "VexaBox";
    }
    return "";
}

bool BoxScriptableObjects::PriceTypeFromName(const std::string& name, PriceTypes& out) {
    for (PriceTypes t : {PriceTypes::Coin, PriceTypes::Gem, PriceTypes::VexaBox})
        if (name == PriceTypeName(t)) {
            out = t;
            return true;
        }
    // On failure out keeps its old value.
    return false;
}
