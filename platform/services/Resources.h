#pragma once
// In this header: Resources, FileResources, FixtureResources.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vx {

class Log;

// Reads a whole file that must be a regular file of at most `maxBytes` bytes. Anything else (a folder,
// a FIFO, a device such as /dev/zero, a socket, a larger file) is refused without being read whole or
// waited on, and `error` says why in words for a log line. Symbolic links are followed.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);

// Read-only text resources of the game, named by relative paths such as "Languages/en".
class Resources {
public:
    virtual ~Resources();
    // The whole resource as bytes, or nullopt when it does not exist or may not be read.
    virtual std::optional<std::string> LoadText(const std::string& path) const = 0;
    // The folder resources come from (empty when they do not come from files).
    virtual std::filesystem::path ContentRoot() const = 0;
};

// Resources read from files under a content folder.
class FileResources : public Resources {
public:
    // Files larger than this are refused.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    // `log`, when given, hears of refused paths and failed reads (a missing file is not logged).
    explicit FileResources(std::filesystem::path root, Log* log = nullptr);

    // Reads root/path in binary; when that file does not exist and `path` has no extension,
    // root/path.txt instead. Absolute paths, ".." components, files over kMaxBytes and anything but a
    // regular file (a FIFO, a device) give nullopt, logged.
    std::optional<std::string> LoadText(const std::string& path) const override;
    std::filesystem::path ContentRoot() const override { return root_; }

private:
    std::optional<std::string> ReadFile(const std::filesystem::path& file) const;

    std::filesystem::path root_;
    Log* log_;
};

// Resources given in memory, for tests.
class FixtureResources : public Resources {
public:
    // Makes `path` hold `text` (replacing what it held).
    void Set(const std::string& path, const std::string& text);
    // Exactly the text set for `path`, or nullopt.
    std::optional<std::string> LoadText(const std::string& path) const override;
    std::filesystem::path ContentRoot() const override { return {}; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace vx
