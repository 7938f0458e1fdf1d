#pragma once
// The bonuses tab's content: a line on how bonuses work and one button a bonus of
// content/Shop/bonuses.json, each named after its bonus, carrying a btn_bonusShop. The first child of
// each button ("anim") holds the gem badge and carries the claim animation (BonusClaimClip).
#include <vector>

#include "platform/scene/GameObject.h"

namespace screens {

// Builds the buttons into `content` and returns them in the file's order (the save record's order).
std::vector<vx::GameObject*> BuildBonusList(vx::GameObject* content);

}  // namespace screens
