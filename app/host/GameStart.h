#pragma once
// The player as the game has it when it starts: the wallet and every skirmer's progress after the
// save controller's load, read off the authored scene built headless (no window, no sound), so a tool
// starts exactly where the game would: from the first-run defaults with an empty store, or from a
// save record as the game reads it (an older or damaged record loses nothing that can be read).
//
// The box and skirmer definitions are read from `resources` and installed as the process's shared
// catalogues first, so the scene is built from the same content the tool simulates.
#include <optional>
#include <string>
#include <vector>

#include "app/designer/Simulator.h"

namespace vx {
class Resources;
}

class GameStart {
public:
    struct Result {
        bool ok = false;
        SimStart start;
        std::string error;               // why there is no start (ok false)
        std::vector<std::string> notes;  // error lines the game logged while starting
    };
    // `saveText`: the text of the store key "Save", or nullopt for a first run.
    static Result Read(vx::Resources& resources, const std::optional<std::string>& saveText);
};
