#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

fs::path DataFolderFrom(std::string_view xdgDataHome, std::string_view home) {
    // The XDG rules ignore relative values: they would depend on where the game was started.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "vexabox";
    }
    if (!home.empty() && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / "vexabox";
    }
    return fs::path(".") / "vexabox-data";
}

fs::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return DataFolderFrom(xdg != nullptr ? xdg : "", home != nullptr ? home : "");
}

bool EnsureFolder(const fs::path& folder, Log& log) {
    if (folder.empty()) {
        log.Error("data folder: no folder given");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code statEc;
    if (fs::is_directory(folder, statEc)) {
        return true;
    }
    log.Error("data folder: cannot create " + folder.string() + ": " +
              (ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
}

}  // namespace vx
