/*
 * Chooses the game's data folder, creates it, tests that it can be written and locks it against a
 * second game. The choice only builds a path and touches no disk. The lock opens a file inside the
 * folder without creating the folder, so EnsureFolder has to come first when it may not exist. Its
 * state is an open descriptor, held for the life of the lock object.
 */
#include "platform/services/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

// With "data" and "/home/u" the first value is passed over as relative, and the result is
// "/home/u/.local/share/vexabox".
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
    // The check that follows decides, not this call's error, which serves only for the message.
    fs::create_directories(folder, ec);
    std::error_code statEc;
    if (fs::is_directory(folder, statEc)) {
        return true;
    }
    log.Error("data folder: cannot create " + folder.string() + ": " +
              (ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
}

bool FolderIsWritable(const fs::path& folder, std::string& why) {
    // The process id in the name keeps the probes of two running games apart.
    const fs::path probe = folder / (".vexabox-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const bool wrote = ::write(fd, "ok", 2) == 2;
    // Saved before close and unlink, which may overwrite errno.
    const int writeErr = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) {
        why = std::strerror(writeErr);
    }
    return wrote;
}

DataFolderLock::DataFolderLock(const fs::path& folder) {
    const fs::path file = folder / "vexabox.lock";
    // Opened without truncation: until the lock is taken, the file may hold the id of another
    // owner. Close-on-exec keeps a program started by the game from inheriting the descriptor and
    // holding the lock after the game ends.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        message_ = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            status_ = Status::HeldElsewhere;
            // Zero-filled and read one byte short, so strtol always meets a terminator. An empty
            // or unreadable file gives 0, and the message then names no process.
            char owner[32] = {};
            const ssize_t got = ::pread(fd_, owner, sizeof owner - 1, 0);
            const long pid = got > 0 ? std::strtol(owner, nullptr, 10) : 0;
            message_ = "another VexaBox is already running with the data folder " + folder.string() +
                       (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                       "; close it first, or give this one another folder with --data-dir";
        } else {
            message_ = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        ::close(fd_);
        // Marks the descriptor as closed, so the destructor does not close it again.
        fd_ = -1;
        return;
    }
    // The id is written only once the lock is held, so a losing game never overwrites the owner's.
    status_ = Status::Held;
    // Should this fail, the lock holds all the same; only a second game's message lacks the process id.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const bool recorded =
        ::ftruncate(fd_, 0) == 0 &&
        ::pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
}

// The file itself stays behind. Its presence means nothing, as only the lock on it counts.
DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace vx
