#pragma once
// The authored-reference check the box components run in Awake: one log line for each reference the
// scene left unwired, and the answer whether all of them are there. A component that is not fully
// wired does nothing when called (and says so once), rather than reaching through a missing reference.
#include <initializer_list>
#include <string>
#include <utility>

#include "core/GameLog.h"

inline bool CheckWired(const char* component, std::initializer_list<std::pair<const char*, bool>> fields) {
    bool all = true;
    for (const auto& [field, wired] : fields)
        if (!wired) {
            GameLogError(std::string(component) + ": " + field + " is not wired");
            all = false;
        }
    return all;
}
