#include "platform/services/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {

constexpr mode_t kGroupAndOther = 077;

// Why a file that is not a regular one is refused, in words for the log.
std::string NotRegular(mode_t mode) {
    const char* kind = S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

// The files the game keeps in its data folder: the store and what SQLite and the game put beside it
// (store.sqlite-wal, store.sqlite.corrupt-<time>), the log and its older parts, the lock, analytics.
bool IsGameFile(std::string_view name) {
    return name.starts_with("store.sqlite") || name.starts_with("vexabox.") || name == "analytics.jsonl";
}

}  // namespace

bool CreatePrivateFolder(const fs::path& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder given";
        return false;
    }
    const fs::path target = folder.has_filename() ? folder : folder.parent_path();  // "a/b/" is "a/b"
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (::mkdir(target.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    std::error_code statEc;
    if (fs::is_directory(target, statEc)) return true;
    why = "a file of that name is in the way";
    return false;
}

bool EnsureFolder(const fs::path& folder, Log& log) {
    std::string why;
    if (!CreatePrivateFolder(folder, why)) {
        log.Error(folder.empty() ? "data folder: no folder given"
                                 : "data folder: cannot create " + folder.string() + ": " + why);
        return false;
    }
    // The game's own files are tightened, each as it is: a link is left alone (it may point anywhere).
    // So is the folder, unless it is plainly the game's: one that holds the store, or nothing but the
    // game's files, and is not a folder every user shares (such as /tmp, marked sticky) - a --data-dir
    // may name any folder.
    auto tighten = [&log](const fs::path& path, const struct stat& st) {
        if ((st.st_mode & kGroupAndOther) == 0) return;
        if (::chmod(path.c_str(), st.st_mode & ~kGroupAndOther) != 0)
            log.Error("data folder: cannot keep " + path.string() + " private: " + std::strerror(errno));
    };
    bool onlyGameFiles = true, holdsStore = false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool gameFile = IsGameFile(name);
        onlyGameFiles = onlyGameFiles && gameFile;
        holdsStore = holdsStore || name == "store.sqlite";
        struct stat st {};
        if (gameFile && ::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) tighten(it->path(), st);
    }
    if (ec) {
        log.Error("data folder: cannot list " + folder.string() + ": " + ec.message());
        return true;
    }
    struct stat st {};
    if ((holdsStore || onlyGameFiles) && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX) == 0)
        tighten(folder, st);
    return true;
}

AppendFile OpenPrivateForAppend(const fs::path& file) {
    AppendFile out;
    // A named pipe would hold the open (or the first write) until something reads it: look first,
    // open without waiting, and look again at what was opened.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        out.notRegular = true;
        out.why = NotRegular(st.st_mode);
        return out;
    }
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        out.why = std::strerror(errno);
        return out;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.notRegular = true;
        out.why = NotRegular(st.st_mode);
        ::close(fd);
        return out;
    }
    if ((st.st_mode & kGroupAndOther) != 0) {
        // Should this fail (a file of another owner), the folder's own mode still keeps others out.
        [[maybe_unused]] const int changed = ::fchmod(fd, st.st_mode & 07700 & ~kGroupAndOther);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out.file = ::fdopen(fd, "a");
    if (out.file == nullptr) {
        out.why = std::strerror(errno);
        ::close(fd);
    }
    return out;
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
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        message_ = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            status_ = Status::HeldElsewhere;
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
        fd_ = -1;
        return;
    }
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
