#pragma once
// What the game root creates before any screen is built: the scene, the canvas with its two roots,
// and the managers every builder may bind buttons to. Each builder takes these and returns a small
// record of what it made; BuildGameScene (screens/GameScene.cpp) wires those records together.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

class GameManager;
class Player;
class SfxManager;
class ViewManager;

namespace screens {

struct Refs {
    vx::Scene* scene = nullptr;
    vx::GameObject* canvas = nullptr;
    vx::GameObject* panelsRoot = nullptr;  // parent of the full-screen panels, in the navigator's entry order
    vx::GameObject* overlayRoot = nullptr;  // above the panels: top bar, side menu, windows, toast
    Player* player = nullptr;
    GameManager* gameManager = nullptr;
    ViewManager* viewManager = nullptr;
    SfxManager* sfx = nullptr;
};

}  // namespace screens
