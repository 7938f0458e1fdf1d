/*
 * Loads text resources from a content folder or from an in-memory map. FileResources turns down
 * unfit names on their text alone, then looks for the plain path and next for the one with .txt
 * added, and reads the first that is there through ReadRegularFile. That function opens first and
 * checks the open descriptor, so the file it judged is the one it reads.
 */
#include "platform/services/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

std::optional<std::string> ReadRegularFile(const fs::path& file, std::size_t maxBytes, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just after.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on each way out, including an exception from the string growing.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode)                            ? "a folder, not a file"
                : S_ISFIFO(info.st_mode)                         ? "a pipe, not a regular file"
                : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device, not a regular file"
                                                                 : "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    // A huge file is turned down here, before its size is reserved in memory.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    // Read until the end rather than trusting the size (the file may grow meanwhile), stopping one
    // byte past the limit.
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("read error: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after each chunk, so the text passes the limit by at most one 64 KiB buffer
        // before it is dropped.
        if (text.size() > maxBytes) {
            return tooLarge();
        }
    }
    return text;
}

Resources::~Resources() = default;

FileResources::FileResources(fs::path root, Log* log) : root_(std::move(root)), log_(log) {}

std::optional<std::string> FileResources::LoadText(const std::string& path) const {
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        if (log_ != nullptr) {
            log_->Error("resources: refused path \"" + path + "\": " + why);
        }
        return std::nullopt;
    };
    if (path.empty()) {
        return refuse("empty");
    }
    // The system call takes a C string and would stop at the NUL, opening another file than the
    // name says.
    if (path.find('\0') != std::string::npos) {
        return refuse("contains a NUL byte");
    }
    const fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_path()) {
        return refuse("absolute");
    }
    // Whole components are compared: "a/../b" is refused though it stays inside, while "a..b"
    // passes.
    for (const fs::path& part : relative) {
        if (part == "..") {
            return refuse("leaves the content folder");
        }
    }

    // Something there that is not a folder is read, or refused with a reason (a pipe, a device);
    // a folder or nothing at all is a missing resource.
    const auto present = [](const fs::path& file) {
        std::error_code ec;
        // Follows links, so a link to a folder counts as a folder and a dangling one as missing.
        const fs::file_status status = fs::status(file, ec);
        return !ec && fs::exists(status) && !fs::is_directory(status);
    };
    const fs::path plain = root_ / relative;
    if (present(plain)) {
        return ReadFile(plain);
    }
    // "Languages/en" falls back to "Languages/en.txt"; a name such as "v1.2" has the extension
    // ".2" and does not.
    if (!relative.has_extension()) {
        fs::path withTxt = plain;
        // += adds to the file name itself; /= would start a new component.
        withTxt += ".txt";
        if (present(withTxt)) {
            return ReadFile(withTxt);
        }
    }
    return std::nullopt;
}

std::optional<std::string> FileResources::ReadFile(const fs::path& file) const {
    std::string error;
    std::optional<std::string> text = ReadRegularFile(file, kMaxBytes, error);
    // LoadText comes here only for something it found, so a missing resource is normally not
    // logged.
    if (!text && log_ != nullptr) {
        log_->Error("resources: cannot read " + file.string() + ": " + error);
    }
    return text;
}

void FixtureResources::Set(const std::string& path, const std::string& text) {
    texts_.insert_or_assign(path, text);
}

std::optional<std::string> FixtureResources::LoadText(const std::string& path) const {
    const auto it = texts_.find(path);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace vx
