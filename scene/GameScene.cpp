#include "scene/GameScene.h"

#include "platform/scene/Scene.h"

void BuildGameScene(vx::Scene& scene) { scene.Create("Canvas"); }
