#pragma once

#include <filesystem>
#include <string_view>

namespace vx {

class Log;

// Where the game keeps its store, log and analytics: $XDG_DATA_HOME/vexabox when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/vexabox when HOME is, else ./vexabox-data.
std::filesystem::path DefaultDataFolder();

// The same choice from given values of XDG_DATA_HOME and HOME (empty: unset).
std::filesystem::path DataFolderFrom(std::string_view xdgDataHome, std::string_view home);

// Creates `folder` and its parents as needed; true when it is a folder afterwards. Failures are logged.
bool EnsureFolder(const std::filesystem::path& folder, Log& log);

}  // namespace vx
