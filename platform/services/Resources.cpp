/*
 * Loads text by relative path from a folder, a zip archive or a map in memory. LoadText checks the
 * path, calls the Read of the source at hand and, when nothing is there, may try once more with
 * ".txt" added. Read has three outcomes: the text, no value with an empty error for a missing
 * resource, and no value with a reason for a refused or failed one. The retry and the logging
 * depend on that difference, so a Read must clear the error first. OpenContent chooses between
 * folder and archive.
 */
#include "platform/services/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

// Type and size are taken from the opened descriptor, not from the name, so they describe the very
// file that is read even if the name is replaced meanwhile. The error is written only on failure;
// clearing it beforehand is up to the caller.
std::optional<std::string> ReadRegularFile(const fs::path& file, std::size_t maxBytes, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just after.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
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
    // A file of exactly maxBytes is accepted. Testing before the reserve below also keeps that
    // allocation within the limit.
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
            // A signal came before any byte was read, so nothing is lost by trying again.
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
        // The test follows a whole block, so text may for a moment hold up to one buffer more than
        // the limit, but it is not returned then.
        if (text.size() > maxBytes) {
            return tooLarge();
        }
    }
    return text;
}

Resources::~Resources() = default;

// Judges the text of the path alone, without looking at the disk, and sets the reason only when it
// returns false.
bool SafeContentPath(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "empty";
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        why = "contains a NUL byte";
        return false;
    }
    // A backslash is no separator on POSIX systems, so "..\x" would count as one harmless-looking
    // part in the loop below.
    if (path.find('\\') != std::string::npos) {
        why = "contains a backslash";
        return false;
    }
    const fs::path relative(path);
    // Joining an absolute path to a root folder drops the root, so such a path would be looked up
    // outside it.
    if (relative.is_absolute() || relative.has_root_path()) {
        why = "absolute";
        return false;
    }
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would end up
    // inside the folder.
    for (const fs::path& part : relative) {
        if (part == "..") {
            why = "leaves the content folder";
            return false;
        }
    }
    return true;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    std::string why;
    if (!SafeContentPath(path, why)) {
        if (log_ != nullptr) {
            log_->Error("resources: refused path \"" + path + "\": " + why);
        }
        return std::nullopt;
    }
    std::string error;
    std::string read = path;
    std::optional<std::string> text = Read(read, kMaxBytes, error);
    // Only a missing resource is retried, so a failure to read "intro" is reported and not hidden
    // by "intro.txt". A name with an extension is final; "v1.2" counts as having one.
    if (!text && error.empty() && !fs::path(path).has_extension()) {
        read = path + ".txt";
        text = Read(read, kMaxBytes, error);
    }
    // A resource that is simply missing leaves no log line. The name logged is the last one tried.
    if (!text && !error.empty() && log_ != nullptr) {
        log_->Error("resources: cannot read " + Where(read) + ": " + error);
    }
    return text;
}

FileResources::FileResources(fs::path root, Log* log) : Resources(log), root_(std::move(root)) {}

std::optional<std::string> FileResources::Read(const std::string& path, std::size_t maxBytes,
                                               std::string& error) const {
    error.clear();
    std::string why;
    if (!SafeContentPath(path, why)) {
        error = "refused path (" + why + ")";
        return std::nullopt;
    }
    // Something there that is not a folder is read, or refused with a reason (a pipe, a device);
    // a folder or nothing at all is a missing resource.
    const fs::path file = root_ / path;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // An error from status counts as missing as well, so it gives no reason.
    if (ec || !fs::exists(status) || fs::is_directory(status)) {
        return std::nullopt;
    }
    return ReadRegularFile(file, maxBytes, error);
}

std::string FileResources::Where(const std::string& path) const {
    return (root_ / path).string();
}

namespace {

// The text is copied before zip_error_fini, which may free the string that zip_error_strerror
// returned.
std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

std::unique_ptr<ZipResources> ZipResources::Open(const fs::path& file, Log* log, std::string& error) {
    // The archive itself must be a regular file: opening a pipe would wait for a writer.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = file.string() + ": not a folder or an archive file";
        return nullptr;
    }
    int code = 0;
    ::zip* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        error = file.string() + ": not a readable zip archive (" + ZipErrorText(code) + ")";
        return nullptr;
    }
    // From here on the object owns the archive, so each early return below also closes it.
    std::unique_ptr<ZipResources> opened(new ZipResources(file, archive, log));
    // An entry named outside the content is no accident: the whole archive is refused.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (raw == nullptr) {
            error = file.string() + ": entry " + std::to_string(i) + " has no readable name (" +
                    zip_strerror(archive) + ")";
            return nullptr;
        }
        std::string name = raw;
        // "maps/" is checked as "maps", while a lone "/" keeps its slash and is refused as
        // absolute.
        while (name.size() > 1 && name.back() == '/') {
            name.pop_back();  // a folder entry
        }
        std::string why;
        if (!SafeContentPath(name, why)) {
            error = file.string() + ": the entry " + QuoteForLog(raw) + " is refused (" + why + ")";
            return nullptr;
        }
    }
    return opened;
}

ZipResources::ZipResources(fs::path file, ::zip* archive, Log* log)
    : Resources(log), file_(std::move(file)), archive_(archive) {}

// Discarding frees the archive without writing anything back to its file.
ZipResources::~ZipResources() {
    zip_discard(archive_);
}

std::optional<std::string> ZipResources::Read(const std::string& path, std::size_t maxBytes,
                                              std::string& error) const {
    error.clear();
    std::string why;
    if (!SafeContentPath(path, why)) {
        error = "refused path (" + why + ")";
        return std::nullopt;
    }
    // Entry names are plain: "a/./b.txt" is the entry "a/b.txt".
    const std::string name = fs::path(path).lexically_normal().generic_string();
    // A trailing slash names a folder and "." the archive's top; both count as missing, as folders
    // do in FileResources.
    if (name.empty() || name.back() == '/' || name == ".") {
        return std::nullopt;
    }
    // One libzip handle must not be used by two threads at once, so the lock is held until the
    // entry is unpacked and closed.
    const std::lock_guard<std::mutex> lock(mutex_);
    const zip_int64_t found = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
    if (found < 0) {
        return std::nullopt;
    }
    const auto index = static_cast<zip_uint64_t>(found);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) != 0) {
        error = std::string("damaged entry (") + zip_strerror(archive_) + ")";
        return std::nullopt;
    }
    // A Unix-made archive keeps the entry's mode in the high half; any archive may mark a folder with
    // the MS-DOS folder bit.
    const zip_uint32_t mode = system == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
    // For example, attributes 0x81A40000 from a Unix archive give mode 0100644, a regular file.
    // Type bits of zero say nothing about the kind, and such an entry is read as a file unless the
    // folder bit is set.
    if ((attributes & 0x10u) != 0 || ((mode & S_IFMT) != 0 && S_ISDIR(mode))) {
        error = "a folder, not a file";
        return std::nullopt;
    }
    if ((mode & S_IFMT) != 0 && !S_ISREG(mode)) {
        // The data of a link entry is the path it points to, which would otherwise be returned as
        // the resource's text.
        error = S_ISLNK(mode) ? "a symbolic link, not a regular file" : "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) {
        error = std::string("damaged entry (") + zip_strerror(archive_) + ")";
        return std::nullopt;
    }
    // The size counts only when libzip marks it valid; without it, the loop below alone enforces
    // the limit.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > maxBytes) {
        return tooLarge();
    }
    zip_file_t* entry = zip_fopen_index(archive_, index, 0);
    if (entry == nullptr) {
        error = std::string("cannot be unpacked (") + zip_strerror(archive_) + ")";
        return std::nullopt;
    }
    // Closes the entry on the early returns; the normal path clears the pointer first and closes
    // by hand, so that it can see the result without closing twice.
    struct EntryCloser {
        zip_file_t* entry;
        ~EntryCloser() {
            if (entry != nullptr) zip_fclose(entry);
        }
    } closer{entry};
    // The stored size may lie: read no more than one byte past the limit whatever it says.
    std::string text;
    if ((stat.valid & ZIP_STAT_SIZE) != 0) {
        text.reserve(static_cast<std::size_t>(stat.size));
    }
    char buffer[64 * 1024];
    for (;;) {
        // This cannot wrap below zero, because the loop is left as soon as text exceeds maxBytes.
        // With a limit of 100 and 100 bytes held, left is 0 and one byte is asked for: getting
        // none means the end, getting one means too large.
        const std::size_t left = maxBytes - text.size();
        const zip_int64_t got = zip_fread(entry, buffer, left >= sizeof buffer ? sizeof buffer : left + 1);
        if (got < 0) {
            error = std::string("cannot be unpacked (") + zip_file_strerror(entry) + ")";
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > maxBytes) {
            return tooLarge();
        }
    }
    closer.entry = nullptr;
    // Closing can still report an unpacking error, so the text is returned only after it succeeds.
    if (const int closed = zip_fclose(entry); closed != 0) {
        error = "cannot be unpacked (" + ZipErrorText(closed) + ")";
        return std::nullopt;
    }
    return text;
}

std::string ZipResources::Where(const std::string& path) const {
    return file_.string() + ":" + path;
}

// Anything that is not a folder, a missing path included, goes to ZipResources::Open, which fills
// in the reason. For a folder the error is left untouched.
std::unique_ptr<Resources> OpenContent(const fs::path& where, Log* log, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(where, ec)) {
        return std::make_unique<FileResources>(where, log);
    }
    return ZipResources::Open(where, log, error);
}

void FixtureResources::Set(const std::string& path, const std::string& text) {
    texts_.insert_or_assign(path, text);
}

// Keeps the outcomes and the size limit of the other sources, but looks the path up as given,
// without SafeContentPath.
std::optional<std::string> FixtureResources::Read(const std::string& path, std::size_t maxBytes,
                                                  std::string& error) const {
    error.clear();
    const auto it = texts_.find(path);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    if (it->second.size() > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return it->second;
}

// Replaces the shared LoadText: a text set as "a.txt" is not found as "a", and neither the size
// limit nor the log takes part.
std::optional<std::string> FixtureResources::LoadText(const std::string& path) const {
    const auto it = texts_.find(path);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace vx
