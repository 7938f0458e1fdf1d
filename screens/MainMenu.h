#pragma once
// The main menu (the navigator's MainMenu entry, "Main_menu", showing at start): the logo, the featured
// VexaBox turning in its rays, a row of the boxes bought with coins or gems, each with its price and an
// info button for its odds, the way to the shop and the collection, and the history of openings. The boxes
// and their order come from the box definitions (content/Boxes/boxes.json). The collection's button carries
// its count and a badge with the number of skirmers that can level up now.
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/Refs.h"

class Box;
class BoxScriptableObjects;

namespace screens {

struct MainMenuScreen {
    vx::GameObject* panel = nullptr;
    struct BoxButton {
        Box* box = nullptr;          // on the button "box_<name>"
        vx::Button* odds = nullptr;  // "odds_<name>": opens the box's odds card
        const BoxScriptableObjects* definition = nullptr;
    };
    std::vector<BoxButton> boxes;  // the featured VexaBox first, then the others in the file's order
    // On the Inventory button: the badge with the number of skirmers that can level up now, and the
    // collection's count ("3/26"); ProgressBadges fills them.
    vx::GameObject* upgradeBadge = nullptr;  // "upgrade_badge"
    vx::Text* upgradeCount = nullptr;
    vx::Text* collectionCount = nullptr;  // "collection_count"
    vx::Button* history = nullptr;        // "btn_history": opens the history of openings
};

MainMenuScreen BuildMainMenu(const Refs& r);

}  // namespace screens
