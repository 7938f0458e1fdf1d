#pragma once
// Rasterised sprite pixels kept on disk between runs, so that a warm start does not rasterise the first
// screen's pictures again. An entry is keyed by the SVG document's content (a 64-bit hash of its bytes),
// the pixel size and the rasteriser's version; it holds a checksum of its pixels. An entry that is
// truncated, of another size, for another document or rasteriser, or damaged is ignored (the caller
// rasterises again and stores a fresh entry over it). Entries are written to a temporary file and renamed,
// so a reader never sees half of one. Nothing here is fatal: a folder that cannot be written only means
// no cache. An empty folder switches the cache off.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/sdl/SdlHandles.h"

namespace vx {

class SvgDiskCache {
public:
    explicit SvgDiskCache(std::filesystem::path dir);

    // $XDG_CACHE_HOME/vexabox, else $HOME/.cache/vexabox; empty when neither is set.
    static std::filesystem::path DefaultDir();
    static uint64_t ContentHash(std::string_view bytes);

    bool enabled() const { return !dir_.empty(); }
    // The stored pixels (ARGB8888) of `svg` at w x h, or null when there is no sound entry.
    SurfacePtr Load(std::string_view svg, int w, int h) const;
    // Whether an entry for `svg` at w x h is there, of the right length (not read: Load checks it).
    bool Has(std::string_view svg, int w, int h) const;
    // Stores ARGB8888 pixels of `svg`; false when the entry could not be written (the game goes on).
    bool Store(std::string_view svg, const SDL_Surface& argb) const;
    // Keeps the folder within `maxBytes`: the entries used longest ago go first (a hit counts as a use),
    // and temporary files a stopped run left behind go too. Returns the bytes kept.
    std::uintmax_t Prune(std::uintmax_t maxBytes) const;
    static constexpr std::uintmax_t kDefaultBudget = 256u << 20;
    // Where the entry for `svg` at w x h lives (for tests).
    std::filesystem::path EntryPath(std::string_view svg, int w, int h) const;

private:
    std::filesystem::path dir_;
};

}  // namespace vx
