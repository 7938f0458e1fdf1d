/*
 * Keeps each picture in a file of its own: a 40-byte header, then the pixel rows without padding.
 * Store fills a temporary file and renames it into place; Load checks length, header and checksum
 * before it hands out a surface, then refreshes the file's modification time, which Prune sorts by
 * to choose what to delete. There is no index and no lock: the folder is the shared state, so the
 * methods expect files to appear or vanish under them and report failure by return value.
 */
#include "platform/sdl/SvgDiskCache.h"

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace vx {

namespace {

constexpr char kMagic[8] = {'V', 'X', 'P', 'I', 'X', 'E', 'L', '1'};

// Written and read as raw memory, so the field order and the machine's byte order are part of the
// file format. Change kMagic along with the layout, or old entries would be read with the wrong
// meaning.
struct Header {
    char magic[8];
    uint32_t rasteriser;  // SDL_image's version: another rasteriser may draw differently
    uint32_t w, h;
    uint32_t reserved;
    uint64_t content;
    uint64_t checksum;  // of the pixel rows, tightly packed
};
// 8 bytes of magic and four 4-byte fields put the first 8-byte field at offset 24, already
// aligned, so no padding with undefined content reaches the disk.
static_assert(sizeof(Header) == 40);

// Packs the version into one number, 2.6.3 becoming 20603; 0 when SDL_image reports none.
uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return v ? static_cast<uint32_t>(v->major) * 10000u + v->minor * 100u + v->patch : 0u;
}

// A word-at-a-time mix: quick over a full-screen picture, and any flipped or missing byte changes it.
uint64_t Checksum(const uint8_t* data, std::size_t n) {
    // The length goes into the seed, so runs of zero bytes of different lengths start from
    // different states.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // memcpy reads the word without requiring data to be aligned to 8 bytes.
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // The remainder goes byte by byte: a 3x1 picture has 12 bytes, one word and then four single
    // steps.
    for (; i < n; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

// At 16384 a side, a picture takes at most 16384 * 16384 * 4 bytes, 1 GiB, so the size sums below
// cannot overflow.
constexpr int kMaxSide = 1 << 14;

}  // namespace

SvgDiskCache::SvgDiskCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

// A relative path in either variable is passed over, since it would move the cache with the
// working directory. The empty result switches the cache off.
std::filesystem::path SvgDiskCache::DefaultDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "vexabox";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "vexabox";
    return {};
}

uint64_t SvgDiskCache::ContentHash(std::string_view bytes) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    // Reading as unsigned char keeps bytes from 0x80 up from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// The rasteriser's version is not in the name, so after an upgrade Store replaces the old entry
// instead of adding a second one beside it.
std::filesystem::path SvgDiskCache::EntryPath(std::string_view svg, int w, int h) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(ContentHash(svg)), w,
                  h);
    return dir_ / name;
}

// Answers from the length alone: a 64x32 entry must have 40 + 64 * 32 * 4 = 8232 bytes. A missing
// file sets ec and gives false.
bool SvgDiskCache::Has(std::string_view svg, int w, int h) const {
    if (!enabled() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(EntryPath(svg, w, h), ec);
    return !ec && size == sizeof(Header) + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
}

SurfacePtr SvgDiskCache::Load(std::string_view svg, int w, int h) const {
    if (!enabled() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    const std::filesystem::path file = EntryPath(svg, w, h);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4u;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(h);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size != sizeof(Header) + pixelBytes) return nullptr;  // truncated, or another size
    std::ifstream in(file, std::ios::binary);
    Header hd{};
    if (!in.read(reinterpret_cast<char*>(&hd), sizeof hd)) return nullptr;
    // The version is found nowhere but in the header, so a file with the right name and length can
    // still be refused here.
    if (std::memcmp(hd.magic, kMagic, sizeof kMagic) != 0 || hd.rasteriser != RasteriserVersion() ||
        hd.w != static_cast<uint32_t>(w) || hd.h != static_cast<uint32_t>(h) ||
        hd.content != ContentHash(svg))
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    auto* base = static_cast<uint8_t*>(s->pixels);
    // SDL may pad surface rows while the file never does, so one big read is right only when the
    // pitch equals the row length.
    if (static_cast<std::size_t>(s->pitch) == rowBytes) {
        if (!in.read(reinterpret_cast<char*>(base), static_cast<std::streamsize>(pixelBytes))) return nullptr;
    } else {
        for (int y = 0; y < h; ++y)
            if (!in.read(reinterpret_cast<char*>(base + static_cast<std::ptrdiff_t>(y) * s->pitch),
                         static_cast<std::streamsize>(rowBytes)))
                return nullptr;
    }
    uint64_t sum;
    if (static_cast<std::size_t>(s->pitch) == rowBytes) {
        sum = Checksum(base, pixelBytes);
    } else {
        // Store sums the packed rows, so padding has to be left out here as well, or a good entry
        // would look damaged.
        std::vector<uint8_t> packed(pixelBytes);
        for (int y = 0; y < h; ++y)
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * rowBytes,
                        base + static_cast<std::ptrdiff_t>(y) * s->pitch, rowBytes);
        sum = Checksum(packed.data(), pixelBytes);
    }
    if (sum != hd.checksum) return nullptr;                                                     // damaged
    // An error here is ignored: the picture is good even if the time cannot be set, and the entry
    // merely looks older to Prune.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);  // used now
    return s;
}

std::uintmax_t SvgDiskCache::Prune(std::uintmax_t maxBytes) const {
    if (!enabled()) return 0;
    struct Item {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Item> items;
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    // The error-code forms do not throw, so a missing folder, or a file deleted by another run
    // meanwhile, ends the loop or skips the file.
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::string name = it->path().filename().string();
        const auto used = it->last_write_time(e);
        if (e) continue;
        // Tested before the extension, because a name like x.px.tmp4242-0 has the extension
        // .tmp4242-0 and would be passed over below.
        if (name.find(".px.tmp") != std::string::npos) {
            // Another run may be writing it this very moment; one left for a minute is an orphan.
            if (now - used > std::chrono::minutes(1)) std::filesystem::remove(it->path(), e);
            continue;
        }
        if (it->path().extension() != ".px") continue;
        const auto bytes = it->file_size(e);
        if (!e) items.push_back({it->path(), used, bytes});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.used > b.used; });
    std::uintmax_t kept = 0;
    bool full = false;
    for (const Item& i : items) {
        // With a budget of 100 and sizes 60, 50, 10 from newest to oldest, 60 stays, 50 does not
        // fit, and 10 goes as well although it would; the result is 60.
        if (!full && kept + i.bytes <= maxBytes) {
            kept += i.bytes;
            continue;
        }
        full = true;  // everything used longer ago goes too
        std::error_code e;
        std::filesystem::remove(i.path, e);
    }
    return kept;
}

bool SvgDiskCache::Store(std::string_view svg, const SDL_Surface& argb) const {
    if (!enabled() || argb.format->format != SDL_PIXELFORMAT_ARGB8888 || argb.w <= 0 || argb.h <= 0 ||
        argb.w > kMaxSide || argb.h > kMaxSide)
        return false;
    std::error_code ec;
    // A folder that already exists is no error, so this can run on each store.
    std::filesystem::create_directories(dir_, ec);
    if (ec) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(argb.w) * 4u;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(argb.h);
    const auto* base = static_cast<const uint8_t*>(argb.pixels);
    // Rows with no padding are written straight from the surface; others are packed first.
    std::vector<uint8_t> packed;
    // May point into packed, which therefore has to live until the write below is done.
    const uint8_t* pixels = base;
    if (static_cast<std::size_t>(argb.pitch) != rowBytes) {
        packed.resize(pixelBytes);
        for (int y = 0; y < argb.h; ++y)
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * rowBytes,
                        base + static_cast<std::ptrdiff_t>(y) * argb.pitch, rowBytes);
        pixels = packed.data();
    }
    Header hd{};
    std::memcpy(hd.magic, kMagic, sizeof kMagic);
    hd.rasteriser = RasteriserVersion();
    hd.w = static_cast<uint32_t>(argb.w);
    hd.h = static_cast<uint32_t>(argb.h);
    hd.content = ContentHash(svg);
    hd.checksum = Checksum(pixels, pixelBytes);

    const std::filesystem::path file = EntryPath(svg, argb.w, argb.h);
    std::filesystem::path temp = file;
    // Unique to this writer: two workers may store the same picture at once (plain and desaturated
    // copies share an entry), and the last rename wins with a whole file either way.
    static std::atomic<unsigned> writers{0};
    // The temporary file lies in the same folder, so the rename stays within one file system.
    // Prune recognises leftovers by ".px.tmp", so keep that beginning.
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(writers.fetch_add(1));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(pixelBytes));
        // Closing flushes the buffer; testing the stream before that would miss a disk that filled
        // up on the last bytes.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace vx
