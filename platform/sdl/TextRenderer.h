#pragma once
// Text with DejaVu Sans (and Sans Bold) through SDL_ttf: rich-text runs laid out on lines, wrapped at
// word boundaries, aligned in the text's rectangle, optionally shrunk to fit and outlined. Layouts and
// rendered lines are cached (least recently used first out), so a screen that does not change costs
// next to nothing a frame. Glyphs are rendered white and tinted when drawn.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/ui/Text.h"

namespace vx {

class Log;
class Resources;

class TextRenderer {
public:
    static constexpr int kMaxFontPx = 512;
    static constexpr int kMaxOutlinePx = 64;
    static constexpr int kMaxLineWidthPx = 4096;  // wider runs are cut into pieces of at most this
    static constexpr std::size_t kMaxFonts = 48;
    // Rendered lines are kept within a budget that follows the output: half a screen of pixels (about
    // 4 MB at 1080x1920), between these bounds, and at most kMaxLineTextures of them. The budget is held
    // at the start of each frame, least recently drawn first, and never lets go of a line the frame
    // before drew: a texture handed out stays valid through the frame, and a screen with more text than
    // the budget keeps its lines while it is shown.
    static constexpr std::size_t kMaxLineTextures = 768;
    static constexpr std::size_t kMinLineBytes = 4u << 20;
    static constexpr std::size_t kMaxLineBytes = 128u << 20;
    static constexpr std::size_t kBudgetFromOutput = 0;  // as maxLineBytes: follow the renderer's output
    static constexpr std::size_t kMaxLayouts = 512;

    // Font files installed on the system, each list best first: what fontconfig matches for sans-serif
    // (where the build has it), then the usual places of DejaVu, Liberation, Noto and FreeFont on
    // Debian and Roboto on Android.
    struct InstalledFonts {
        std::vector<std::filesystem::path> regular, bold;
    };
    static InstalledFonts FindInstalledFonts();

    // Reads fonts/DejaVuSans.ttf and fonts/DejaVuSans-Bold.ttf from `content` (a missing one is reported
    // once, and the other stands in). When neither can be used, the first of `installed` (null: of
    // FindInstalledFonts(), looked up only then) that can stands in for each, and the log says which.
    TextRenderer(SDL_Renderer* renderer, const Resources& content, Log& log,
                 std::size_t maxLineBytes = kBudgetFromOutput, const InstalledFonts* installed = nullptr);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // One piece of one line in one style, positioned in the text's pixel frame (origin at the top-left
    // corner of its rectangle).
    struct Segment {
        std::string text;  // well-formed UTF-8, no line break
        int px = 0;        // font size in pixels
        bool bold = false;
        Color color;
        float x = 0, y = 0;  // top-left of the glyphs (the outline, if any, reaches outlinePx further out)
        int w = 0, h = 0;    // size of the rendered glyphs
        std::size_t at = 0;  // where its text starts in the text drawn (after markup, if any, is taken out)
        float lineTop = 0, lineHeight = 0;  // its line
    };
    struct Layout {
        std::vector<Segment> segments;
        float width = 0, height = 0;  // the block of lines, pixels
        float pxPerUnit = 1;          // the scale it was laid out at (it may be drawn at another)
        float scale = 1;              // the shrink-to-fit factor applied to every size
        int outlinePx = 0;
        bool fits = true;  // within the rectangle, no word broken across lines
        Vec2 caret;        // top of a caret after the last character, pixels
        float caretHeight = 0;
    };
    // The text laid out in a rectangle of rectSize canvas units drawn at pxPerUnit output pixels per
    // unit. Never null (an empty layout when nothing can be drawn). A text that already has a layout at
    // another scale gets one at the new scale only once that scale has held for two frames in a row;
    // until then the existing layout comes back, to be drawn stretched (so a scale animation does not
    // render its glyphs anew every frame). Only a layout within kMostStretch of the new scale stands in:
    // one made while the text was growing from nothing has its glyphs at the smallest pixel size, and
    // drawn stretched to the text's full scale they would cover many screens. Positions in a layout
    // are in its own pxPerUnit.
    static constexpr float kMostStretch = 2;
    std::shared_ptr<const Layout> LayoutFor(const Text& text, Vec2 rectSize, float pxPerUnit);
    // The top of a caret standing before byte `at` of the text a layout was made for (plain text: the
    // text as given, once sanitised), and its height; past the end, the layout's own caret.
    Vec2 CaretAt(const Layout& layout, std::size_t at, float& height);
    // Starts a new frame (for the rule above), and holds the rendered lines' budget.
    void BeginFrame();
    std::size_t lineBudget() const;  // bytes
    // The size in canvas units of the text laid out at the reference scale in a rectangle `width` wide
    // (wrapping applies when the text wraps; shrink-to-fit does not).
    Vec2 Measure(const Text& text, float width);

    struct LineTexture {
        SDL_Texture* texture = nullptr;  // null when there is nothing to draw
        int w = 0, h = 0;
    };
    // The white glyphs of a segment, or with outlinePx > 0 its outline (outlinePx larger on each side).
    LineTexture Texture(const Segment& segment, int outlinePx);

    bool available() const { return !regular_.empty() || !bold_.empty(); }
    std::size_t lineTextureCount() const { return lines_.size(); }
    std::size_t lineTextureBytes() const { return lines_.cost(); }
    std::size_t layoutCount() const { return layouts_.size(); }
    std::size_t fontCount() const { return fonts_.size(); }
    int linesRendered() const { return linesRendered_; }  // since creation (for tests and benchmarks)
    void Clear();
    // Lets go of every line texture the current frame did not draw, and of the layouts kept for later
    // (the system is short of memory); the fonts stay open.
    void KeepOnlyThisFrame();

private:
    struct Style;
    struct FontEntry {
        FontPtr font;
    };
    struct LineEntry {
        TexturePtr texture;
        int w = 0, h = 0;
        uint64_t used = 0;  // the frame it was last handed out
    };
    struct LayoutEntry {
        std::shared_ptr<const Layout> layout;
    };
    // The last layout made for a text in a rectangle, whatever its scale, and the last new scale asked.
    struct Recent {
        std::shared_ptr<const Layout> layout;
        float askedPxPerUnit = 0;
        uint64_t askedFrame = 0;
    };

    TTF_Font* Font(bool bold, int px, int outlinePx);
    std::shared_ptr<const Layout> Make(const Style& style, Vec2 rectPx, float pxPerUnit);
    Layout Build(const Style& style, Vec2 rectPx, float pxPerUnit, float scale);

    SDL_Renderer* renderer_;
    Log& log_;
    std::size_t maxLineBytes_;
    // Font files in memory; declared before the caches so that every font is closed before its bytes go.
    std::vector<unsigned char> regular_, bold_;
    LruCache<std::string, FontEntry> fonts_;
    LruCache<std::string, LineEntry> lines_;
    LruCache<std::string, LayoutEntry> layouts_;
    LruCache<std::string, Recent> recent_;
    uint64_t frame_ = 1;
    std::set<std::string> reported_;  // font sizes that failed to open (reported once)
    int linesRendered_ = 0;
};

}  // namespace vx
