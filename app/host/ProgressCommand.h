#pragma once
// `vexabox export FILE [--data-dir DIR]` writes the progress kept in the data folder to FILE;
// `vexabox import FILE [--data-dir DIR]` checks FILE and makes it the progress, the progress there
// before kept beside the store (core/ProgressTransfer.h). Neither opens a window or plays a sound.
// Exit status: 0 done, 2 refused or failed (a line on stderr says why), 4 import while a game holds
// the data folder. An export may run beside a game: it copies what the game has saved.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vxapp {

int RunProgressCommand(std::string_view tool, const std::vector<std::string>& args, std::FILE* out,
                       std::FILE* err);

}  // namespace vxapp
