/*
 * Builds zip archives through libzip and can afterwards edit a finished one byte by byte. WriteZip
 * queues entries on an open archive and their data is written only at zip_close; a failure after
 * opening discards the archive and leaves a message in error. ForgeZipSize works on the closed
 * file without libzip, so nothing recomputes the size it plants.
 */
#include "tests/support/ZipMaker.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace vx::test {

bool WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries, std::string& error,
              const std::filesystem::path& base) {
    std::error_code ec;
    // copy_file refuses a target that exists, so an old archive has to go first.
    std::filesystem::remove(file, ec);
    if (!base.empty() && !std::filesystem::copy_file(base, file, ec)) {
        error = "cannot copy " + base.string() + ": " + ec.message();
        return false;
    }
    int code = 0;
    // Flags of 0 open the copied base with its entries kept; ZIP_TRUNCATE would drop them.
    zip_t* za = zip_open(file.c_str(), base.empty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &code);
    if (za == nullptr) {
        error = "cannot open " + file.string() + " (libzip error " + std::to_string(code) + ")";
        return false;
    }
    for (const ZipEntry& e : entries) {
        // The final 0 leaves the buffer owned by the caller. libzip reads it at zip_close, so
        // `entries` must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t at =
            src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0) {
            // zip_file_add takes over the source only when it succeeds.
            if (src) zip_source_free(src);
            error = "cannot add " + e.name + ": " + zip_strerror(za);
            zip_discard(za);
            return false;
        }
        const zip_uint32_t mode = e.kind == ZipEntry::Kind::Folder ? (S_IFDIR | 0755)
                                  : e.kind == ZipEntry::Kind::Link ? (S_IFLNK | 0777)
                                                                   : (S_IFREG | 0644);
        // Unix type and permission bits live in the upper 16 bits of the attributes.
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(at), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    if (zip_close(za) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(za);
        // A failed zip_close leaves the handle open, so it still has to be released.
        zip_discard(za);
        return false;
    }
    return true;
}

bool ForgeZipSize(const std::filesystem::path& file, const std::string& name, std::uint32_t size) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const auto put32 = [&](std::size_t at) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xffu);
    };
    int patched = 0;
    // A local header: the size at 22, the name's length at 26, the name at 30. A central directory
    // entry: the size at 24, the name's length at 28, the name at 46.
    const struct {
        const char* signature;
        std::size_t sizeAt, lengthAt, nameAt;
    } headers[] = {{"PK\x03\x04", 22, 26, 30}, {"PK\x01\x02", 24, 28, 46}};
    for (const auto& h : headers) {
        for (std::size_t at = bytes.find(h.signature); at != std::string::npos;
             at = bytes.find(h.signature, at + 4)) {
            if (at + h.nameAt > bytes.size()) break;
            const std::size_t length = u16(at + h.lengthAt);
            if (at + h.nameAt + length <= bytes.size() && bytes.compare(at + h.nameAt, length, name) == 0 &&
                length == name.size()) {
                put32(at + h.sizeAt);
                ++patched;
            }
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // One local header and one central entry must match. The file has been written back either
    // way.
    return patched == 2;
}

}  // namespace vx::test
