#pragma once
// The game's log lines go to the platform log; before one is installed they are dropped.
#include <string_view>

#include "platform/services/Services.h"

inline void GameLogInfo(std::string_view line) {
    if (vx::Log* log = vx::Svc().log) log->Info(line);
}

inline void GameLogError(std::string_view line) {
    if (vx::Log* log = vx::Svc().log) log->Error(line);
}
