#pragma once
// In this header: Resources, FileResources, ZipResources, FixtureResources, OpenContent.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct zip;  // libzip's archive handle

namespace vx {

class Log;

// Reads a whole file that must be a regular file of at most `maxBytes` bytes. Anything else (a folder,
// a FIFO, a device such as /dev/zero, a socket, a larger file) is refused without being read whole or
// waited on, and `error` says why in words for a log line. Symbolic links are followed.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);

// Whether `path` may name something inside the content: not empty, relative, no NUL byte, no backslash
// and no ".." part. When it may not, `why` says so in words for a log line.
bool SafeContentPath(const std::string& path, std::string& why);

// The game's read-only content (texts, definitions, sprites, fonts, sounds), named by relative paths
// such as "Languages/en" or "sprites/box.svg". Every read of the content goes through here, whether
// it lies in a folder or in one archive file.
class Resources {
public:
    // The most LoadText reads; larger files are refused.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    // `log`, when given, hears of refused paths and failed reads of LoadText (a missing file is not
    // logged).
    explicit Resources(Log* log = nullptr) : log_(log) {}
    virtual ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The bytes of the file at `path`, at most `maxBytes` of them. nullopt with `error` left empty when
    // there is no such file (a folder counts as none); nullopt with `error` saying why when the path is
    // refused (see SafeContentPath), the entry is not a regular file (a pipe, a device, a link, a
    // folder marked as a file), holds more than `maxBytes` bytes (never more than maxBytes + 1 of
    // them are read) or cannot be read whole (a damaged archive).
    virtual std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                            std::string& error) const = 0;
    // Where `path` is, in words for a log line ("content/sprites/box.svg", "content.zip:sprites/box.svg").
    virtual std::string Where(const std::string& path) const = 0;

    // The whole resource (at most kMaxBytes), or nullopt when it does not exist or may not be read;
    // when it does not exist and `path` has no extension, path.txt instead. Refusals are logged.
    virtual std::optional<std::string> LoadText(const std::string& path) const;
    // The folder resources come from (empty when they do not come from a folder).
    virtual std::filesystem::path ContentRoot() const = 0;

protected:
    Log* log_;
};

// Resources read from files under a content folder.
class FileResources : public Resources {
public:
    explicit FileResources(std::filesystem::path root, Log* log = nullptr);

    // Reads root/path in binary. Symbolic links are followed; what they reach must be a regular file.
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                    std::string& error) const override;
    std::string Where(const std::string& path) const override;
    std::filesystem::path ContentRoot() const override { return root_; }

private:
    std::filesystem::path root_;
};

// Resources read from the entries of one zip archive, opened once and read from any thread.
class ZipResources : public Resources {
public:
    // The archive at `file`, or null with `error` saying why: not a regular file, not a zip archive
    // or a damaged one, or an entry named outside the content (an absolute name, a ".." part).
    static std::unique_ptr<ZipResources> Open(const std::filesystem::path& file, Log* log,
                                              std::string& error);
    ~ZipResources() override;

    // Entries the archive marks as folders or symbolic links are refused, as are entries whose stored
    // size or real contents exceed `maxBytes`.
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                    std::string& error) const override;
    std::string Where(const std::string& path) const override;
    std::filesystem::path ContentRoot() const override { return {}; }

private:
    ZipResources(std::filesystem::path file, ::zip* archive, Log* log);

    std::filesystem::path file_;
    ::zip* archive_;
    mutable std::mutex mutex_;  // libzip's handle serves one reader at a time
};

// The game's content at `where`: a folder, or an archive file holding what the folder would (as
// `--content-dir content.zip`). Null with `error` saying why when it is neither or cannot be opened.
std::unique_ptr<Resources> OpenContent(const std::filesystem::path& where, Log* log, std::string& error);

// Resources given in memory, for tests.
class FixtureResources : public Resources {
public:
    // Makes `path` hold `text` (replacing what it held).
    void Set(const std::string& path, const std::string& text);
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                    std::string& error) const override;
    std::string Where(const std::string& path) const override { return path; }
    // Exactly the text set for `path`, or nullopt.
    std::optional<std::string> LoadText(const std::string& path) const override;
    std::filesystem::path ContentRoot() const override { return {}; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace vx
