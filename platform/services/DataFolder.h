#pragma once

#include <filesystem>
#include <string>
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

// True when files can be created and written in `folder` (a probe file is written and removed);
// otherwise `why` says what stood in the way.
bool FolderIsWritable(const std::filesystem::path& folder, std::string& why);

// Keeps a second game off a data folder while this one runs: an advisory lock on the file
// "vexabox.lock" in it, taken at once or not at all (it never waits) and released when the object
// goes, or by the system when the process ends however it ends. The file holds the owner's process id.
//
//   vx::DataFolderLock lock(folder);
//   if (lock.status() == vx::DataFolderLock::Status::HeldElsewhere) { say lock.message(); exit }
class DataFolderLock {
public:
    enum class Status {
        Held,           // this game has the folder
        HeldElsewhere,  // another game has it
        Unavailable,    // the lock file cannot be made (a folder that cannot be written, say)
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status status() const { return status_; }
    // Why the lock is not held, in words for the player (names the other game's process when known).
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    Status status_ = Status::Unavailable;
    std::string message_;
};

}  // namespace vx
