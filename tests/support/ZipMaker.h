#pragma once
// Archives for the tests of content read from one zip file: written with libzip, with entries marked
// as folders or symbolic links, and with a stored size rewritten to lie about what an entry holds.
//
// In this header: ZipEntry, WriteZip, ForgeZipSize.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

struct ZipEntry {
    enum class Kind { File, Folder, Link };
    std::string name;
    std::string bytes;  // a link's bytes are its target
    Kind kind = Kind::File;
};

// Writes `file` holding `entries` (deflated), added to (or replacing those of) a copy of `base` when
// one is given. False with `error` otherwise.
bool WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries, std::string& error,
              const std::filesystem::path& base = {});

// Rewrites the uncompressed size both headers of the entry `name` record to `size`; false when the
// archive has no such entry.
bool ForgeZipSize(const std::filesystem::path& file, const std::string& name, std::uint32_t size);

}  // namespace vx::test
