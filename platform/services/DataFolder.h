#pragma once
// In this header: AppendFile, DataFolderLock.

#include <cstdio>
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

// The data folder and its files are the player's alone, as desktop programs keep private data: the
// folder is made 0700 and each file 0600 (what the game opens itself is created so; the process's
// umask covers what the store library creates).

// Creates `folder` 0700 (its missing parents as the umask says); true when it is a folder afterwards.
// Nothing is logged: the log's own file lives in it.
bool CreatePrivateFolder(const std::filesystem::path& folder, std::string& why);

// Creates `folder` (0700) and its parents as needed, and keeps the game's files in it private: group
// and other access are taken from each of them (the store, the log, the lock, analytics, as an earlier
// version or a copy left them) and from the folder itself when it is plainly the game's (it holds the
// store or only the game's files, and is not a folder all users share, like /tmp). True when it is a
// folder afterwards. Failures are logged; what cannot be changed is logged and left as it is.
bool EnsureFolder(const std::filesystem::path& folder, Log& log);

// Opens `file` for appending, created 0600, or with group and other access taken away when it is
// there already. It never waits: anything but a regular file (a named pipe, a device, a folder) is
// refused, and so is a file that cannot be opened; `file` is null then and `why` says why.
struct AppendFile {
    std::FILE* file = nullptr;
    bool notRegular = false;  // refused for what it is, not for an error of the moment
    std::string why;
};
AppendFile OpenPrivateForAppend(const std::filesystem::path& file);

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
