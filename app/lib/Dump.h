#pragma once
// The scene as JSON for scripts and tests: every object with its path, active flag, texts, sprite names,
// slider values, buttons, and every audio source with its clip, volume and state.
#include <nlohmann/json.hpp>

namespace vx {
class Scene;
}

namespace vxapp {

nlohmann::ordered_json DumpScene(vx::Scene& scene);

}  // namespace vxapp
