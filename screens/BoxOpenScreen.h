#pragma once
// The box opening's view, over the screens and the top bar: the closed box in its rays, the four
// reveals (coins, gems, power points, a new skirmer on its rarity background), the counter of what is
// still to come with its new-skirmer teaser, Skip, the summary with its two groups of tiles, the
// power-point chooser and the odds card. Its root "BoxOpen" carries the opening controller and stays
// active (the controller publishes itself on its first frame); everything under it starts hidden.
#include "screens/Refs.h"

class BoxOpen;
class BoxOddsCard;

namespace screens {

struct BoxOpenView {
    vx::GameObject* root = nullptr;  // "BoxOpen": GameManager::OpenBoxPanel and the navigator's entry
    BoxOpen* controller = nullptr;   // its boxes are wired by the game scene
    BoxOddsCard* odds = nullptr;     // the odds card; the main menu's info buttons open it
};

BoxOpenView BuildBoxOpen(const Refs& r);

// The debug panel's drop buttons, one for each drop name ("drop_Coin", "drop_Gem", "drop_NewSkirmer",
// "drop_GetPowerPoints"), added to its column. A drop closes the panel (`panel`) so that its reveal,
// which lies under the panel, shows.
void BuildDropButtons(vx::GameObject* column, vx::GameObject* panel);

}  // namespace screens
