#pragma once
// The authored game scene: builds every panel, template and widget and wires the game's components.
namespace vx {
class Scene;
}

// Builds the whole game into `scene` (called between BeginBuild and EndBuild, at every (re)load).
void BuildGameScene(vx::Scene& scene);
