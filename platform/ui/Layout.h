#pragma once
// The layout pass: computes every RectTransform's rectangle and canvas transform from anchors, pivot,
// size, scale and rotation, runs layout groups and size fitters, and places slider fills. It needs no
// renderer; hit-testing and scripts read its results. The pass walks only what is shown: an inactive
// subtree keeps its last result until it is switched on, when it is laid out at once (from its parent's
// last result) so that what its OnEnable reads and where a tap lands are already right. Layout groups
// place only their active children. A positive localEuler.z turns clockwise on screen, since y grows
// downwards.
#include "platform/scene/GameObject.h"

namespace vx {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

// Lays out the whole tree under `root` on a canvas of the reference size.
void LayoutTree(GameObject& root, Vec2 canvasSize = {kCanvasWidth, kCanvasHeight});
// Recomputes the layout of one subtree at once (after filling a grid), from its parent's last result.
void ForceRebuildLayoutImmediate(GameObject& obj);

}  // namespace vx
