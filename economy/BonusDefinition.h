#pragma once
// One bonus link button, read from content/Shop/bonuses.json (see ShopCatalogue). `name` is the
// button's object name and the name of the analytics event its first claim sends; the title and the
// description it shows are the translation keys `name` and `name`_info, its picture the sprite
// "icon_" + `name`.
#include <string>

struct BonusDefinition {
    std::string name;
    bool youtube = false;  // the link is chosen by the player's region ("langReference")
    std::string url;       // the link, and the one kept when no region is known
    std::string url_rus;   // for the region "sng"
    std::string url_eng;   // for the region "zarubej"
    int gem_value = 0;     // gems granted by the first claim
};
