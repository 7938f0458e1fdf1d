#include "platform/sdl/TextRenderer.h"

#include <SDL2/SDL_ttf.h>
#ifdef VX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/sdl/ScreenBudget.h"
#include "platform/sdl/TextSanitizer.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/text/Utf8.h"
#include "platform/ui/RichText.h"

namespace vx {

namespace {

// 64 MiB, far below what the int size taken by SDL_RWFromConstMem can hold.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;
constexpr std::size_t kMaxTextBytes = 256u << 10;

// The bytes of a font file, or nothing when it cannot be read, is not a regular file (a pipe, a
// device) or is not a font FreeType can open and draw from (damaged, cut short): the other face then
// stands in.
// `quiet`: a file that cannot be used is not reported (one of several to try).
std::vector<unsigned char> UsableFont(const std::optional<std::string>& read, const std::string& where,
                                      const std::string& error, Log& log, bool quiet) {
    if (!read || read->empty()) {
        if (!quiet)
            log.Error("font " + where + ": cannot be read (" +
                      (read            ? "empty"
                       : error.empty() ? "no such file"
                                       : error) +
                      ")");
        return {};
    }
    std::vector<unsigned char> bytes(read->begin(), read->end());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 24) : nullptr;
    int w = 0, h = 0;
    const bool draws = font != nullptr && TTF_SizeUTF8(font, "Ag", &w, &h) == 0 && w > 0 && h > 0 &&
                       TTF_GlyphIsProvided32(font, 'A') != 0;
    if (font != nullptr) TTF_CloseFont(font);
    if (!draws) {
        if (!quiet) log.Error("font " + where + ": damaged, not used (" + TTF_GetError() + ")");
        return {};
    }
    return bytes;
}

// An installed font file.
std::vector<unsigned char> ReadFont(const std::filesystem::path& file, Log& log, bool quiet = false) {
    std::string error;
    const std::optional<std::string> read = ReadRegularFile(file, kMaxFontFileBytes, error);
    return UsableFont(read, file.string(), error, log, quiet);
}

// One of the game's own fonts, fonts/<face> in its content.
std::vector<unsigned char> ReadFont(const Resources& content, const char* face, Log& log) {
    const std::string file = std::string("fonts/") + face;
    std::string error;
    const std::optional<std::string> read = content.Read(file, kMaxFontFileBytes, error);
    return UsableFont(read, content.Where(file), error, log, false);
}

// The first of the files that can be used, and which it was.
std::vector<unsigned char> FirstFont(const std::vector<std::filesystem::path>& files, Log& log,
                                     std::filesystem::path& used) {
    for (const std::filesystem::path& f : files) {
        std::vector<unsigned char> bytes = ReadFont(f, log, true);
        if (!bytes.empty()) {
            used = f;
            return bytes;
        }
    }
    return {};
}

#ifdef VX_HAVE_FONTCONFIG
// The file fontconfig picks for a pattern such as "sans-serif:bold", or nothing.
std::optional<std::filesystem::path> Match(FcConfig* config, const char* name) {
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return found;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = std::filesystem::path(reinterpret_cast<const char*>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
#endif

// A finite value, or the fallback.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Rounds to the nearest whole pixel within 1 to kMaxFontPx: 36 units at 1.5 give 54, and 0.3 px
// gives 1. The negated test also sends NaN to 1, and the upper bound is checked before the
// conversion so that lround never sees a huge value.
int PixelSize(float canvasSize, float pxPerUnit) {
    const float px = canvasSize * pxPerUnit;
    if (!(px >= 1)) return 1;
    if (px >= static_cast<float>(TextRenderer::kMaxFontPx)) return TextRenderer::kMaxFontPx;
    return static_cast<int>(std::lround(px));
}

// Cache keys are raw memory, so numbers match by bit pattern: 0.0 and -0.0 make two different
// keys.
void AppendBytes(std::string& key, const void* p, std::size_t n) {
    key.append(static_cast<const char*>(p), n);
}

// The bytes of at most `codePoints` code points (as the font measured them), cut back so that no
// character a player sees as one (a letter and its accent, a flag) is split across lines.
std::size_t CutBytes(std::string_view s, int codePoints) {
    return utf8::FloorGrapheme(s, utf8::PrefixBytes(s, static_cast<std::size_t>(std::max(codePoints, 0))));
}

// How many bytes of `s`, cut between characters a player sees as one, fit in `room` pixels (0 when not
// even the first does). The font measures a window of the text that doubles until the fitting part
// ends inside it, never the whole rest, so cutting a long text into lines costs time in step with its
// length rather than its square.
// `window` carries over from one line to the next, so a run of full lines is measured about once each.
std::size_t FittingBytes(TTF_Font* font, std::string_view s, int room, std::size_t& window) {
    if (room <= 0 || s.empty()) return 0;
    // When everything in the window fits, more might fit beyond it, so the window doubles. If 100
    // characters fit and the window is 64, the first pass fills it, the second measures 128, finds
    // 100 and stops. The window must not start at 0, which doubling would never grow.
    for (;; window *= 2) {
        const std::size_t bytes = utf8::PrefixBytes(s, window);
        const std::string str(s.substr(0, bytes));
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, str.c_str(), room, &extent, &count) != 0) return 0;
        const auto fitting = static_cast<std::size_t>(std::max(count, 0));
        if (bytes == s.size() || fitting < window) {
            // The next line probably holds about as much, so start a quarter and 8 code points
            // above this fit, and at 64 at the least: a fit of 100 gives 133.
            window = std::max<std::size_t>(64, fitting + fitting / 4 + 8);
            return CutBytes(s.substr(0, bytes), count);
        }
    }
}

// Also true for an empty string.
bool OnlySpaces(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// The text's runs of one style: the markup read when the text is rich, the text capped and made safe for
// the fonts. There is always one run at least (an empty text has the metrics of an empty line).
std::vector<TextRun> RunsOf(std::string_view text, bool richText, float fontSize, Color color) {
    // Past kMaxTextBytes a label is unreadable anyway; the cap keeps every width well inside an int.
    const std::string clean = SanitizeTextForFont(text.substr(0, utf8::FloorBoundary(text, kMaxTextBytes)));
    std::vector<TextRun> runs;
    if (richText) {
        runs = ParseRichText(clean, fontSize, color);
    } else if (!clean.empty()) {
        runs.push_back({clean, fontSize, color});
    }
    if (runs.empty()) runs.push_back({"", fontSize, color});
    return runs;
}

// A run's font at the layout's size, with its colour.
struct RunFont {
    TTF_Font* font;
    int px;
    Color color;
};

// The width of `s` in `font`, pixels; 0 when it cannot be measured.
int WidthOf(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    const std::string str(s);
    if (TTF_SizeUTF8(font, str.c_str(), &w, &h) != 0) return 0;
    return std::max(w, 0);
}

struct Piece {
    int run;
    std::string text;
    int w;
    std::size_t at;  // where the text starts in the runs' text, end to end
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int run = 0;  // the style of an empty line
};

// Wrapping: the runs cut into words and spaces, laid into lines no wider than maxW (when wrapping);
// spaces at a wrap are dropped, a word wider than a whole line is broken between characters.
class LineBreaker {
public:
    LineBreaker(const std::vector<RunFont>& fonts, bool wrap, int maxW)
        : fonts_(fonts), wrap_(wrap), maxW_(maxW) {}

    std::vector<Line> Break(const std::vector<TextRun>& runs) {
        std::size_t runStart = 0;
        for (std::size_t r = 0; r < runs.size(); runStart += runs[r].text.size(), ++r) {
            const int run = static_cast<int>(r);
            std::string_view s = runs[r].text;
            if (r == 0) cur_.run = run;
            std::size_t i = 0;
            while (i < s.size()) {
                if (s[i] == '\n') {
                    EndWord();
                    pending_.clear();  // spaces before a line break only push centred text aside
                    pendingW_ = 0;
                    if (cur_.pieces.empty()) cur_.run = run;
                    FinishLine(run);
                    ++i;
                    continue;
                }
                const bool space = s[i] == ' ';
                std::size_t j = i;
                while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
                Piece p{run, std::string(s.substr(i, j - i)), 0, runStart + i};
                p.w = Width(run, p.text);
                if (space) {
                    EndWord();
                    pendingW_ += p.w;
                    pending_.push_back(std::move(p));
                } else {
                    wordW_ += p.w;
                    word_.push_back(std::move(p));
                }
                i = j;
            }
        }
        EndWord();
        TakePending();  // trailing spaces count (a caret goes after them)
        lines_.push_back(std::move(cur_));
        return std::move(lines_);
    }

    // True once a word had to be broken between characters.
    bool brokeWord() const { return brokeWord_; }

private:
    int Width(int run, std::string_view s) const {
        return WidthOf(fonts_[static_cast<std::size_t>(run)].font, s);
    }

    void FinishLine(int nextRun) {
        lines_.push_back(std::move(cur_));
        cur_ = Line{};
        cur_.run = nextRun;
    }
    void TakePending() {
        for (Piece& p : pending_) cur_.pieces.push_back(std::move(p));
        cur_.width += pendingW_;
        pending_.clear();
        pendingW_ = 0;
    }
    void EndWord() {
        if (word_.empty()) return;
        PlaceWord();
        word_.clear();
        wordW_ = 0;
    }
    // Places one word (pieces that may change style inside it), breaking it between characters when it
    // is wider than a whole line.
    void PlaceWord() {
        if (wrap_ && !cur_.pieces.empty() && cur_.width + pendingW_ + wordW_ > maxW_) {
            pending_.clear();
            pendingW_ = 0;
            FinishLine(word_.front().run);
        } else {
            TakePending();
        }
        if (!wrap_ || cur_.width + wordW_ <= maxW_) {
            for (Piece& p : word_) cur_.pieces.push_back(std::move(p));
            cur_.width += wordW_;
            return;
        }
        brokeWord_ = true;
        std::size_t window = 64;  // code points measured at once
        for (Piece& p : word_) {
            std::string_view rest = p.text;
            while (!rest.empty()) {
                std::size_t bytes = FittingBytes(fonts_[static_cast<std::size_t>(p.run)].font, rest,
                                                 maxW_ - cur_.width, window);
                if (bytes == 0) {
                    if (!cur_.pieces.empty()) {
                        FinishLine(p.run);
                        continue;
                    }
                    bytes = utf8::NextGrapheme(rest, 0);  // one character a line at the least
                }
                Piece part{p.run, std::string(rest.substr(0, bytes)), 0,
                           p.at + (p.text.size() - rest.size())};
                part.w = Width(p.run, part.text);
                cur_.width += part.w;
                cur_.pieces.push_back(std::move(part));
                rest.remove_prefix(bytes);
                if (!rest.empty()) FinishLine(p.run);
            }
        }
    }

    const std::vector<RunFont>& fonts_;
    const bool wrap_;
    const int maxW_;
    std::vector<Line> lines_;
    Line cur_;
    std::vector<Piece> pending_;  // spaces waiting for the next word
    int pendingW_ = 0;
    std::vector<Piece> word_;  // the word being read
    int wordW_ = 0;
    bool brokeWord_ = false;
};

// A line's segments (out of the layout's list) and its metrics, pixels.
struct PlacedLine {
    std::size_t first, count;
    int width, ascent, height, skip;
};

// Lines to segments: pieces of one style merge into one segment (measured whole, so kerning holds),
// cut where a segment would be wider than a texture may be. The segments go to `segments` placed along
// their line, each y still its font's ascent (Align sets the baselines).
std::vector<PlacedLine> PlaceSegments(const std::vector<Line>& lines, const std::vector<RunFont>& fonts,
                                      bool bold, std::vector<TextRenderer::Segment>& segments) {
    std::vector<PlacedLine> placed;
    std::size_t segmentWindow = 64;
    placed.reserve(lines.size());
    for (const Line& line : lines) {
        PlacedLine pl{segments.size(), 0, 0, 0, 0, 0};
        auto metrics = [&](int run) {
            TTF_Font* f = fonts[static_cast<std::size_t>(run)].font;
            pl.ascent = std::max(pl.ascent, TTF_FontAscent(f));
            pl.height = std::max(pl.height, TTF_FontHeight(f));
            pl.skip = std::max(pl.skip, TTF_FontLineSkip(f));
        };
        if (line.pieces.empty()) metrics(line.run);
        std::size_t k = 0;
        while (k < line.pieces.size()) {
            const int run = line.pieces[k].run;
            const std::size_t textAt = line.pieces[k].at;
            std::string text;
            while (k < line.pieces.size() && line.pieces[k].run == run) text += line.pieces[k++].text;
            metrics(run);
            const RunFont& rf = fonts[static_cast<std::size_t>(run)];
            std::string_view rest = text;
            while (!rest.empty()) {
                std::size_t bytes = FittingBytes(rf.font, rest, TextRenderer::kMaxLineWidthPx, segmentWindow);
                if (bytes == 0) bytes = utf8::NextGrapheme(rest, 0);
                const int w = WidthOf(rf.font, rest.substr(0, bytes));
                TextRenderer::Segment seg;
                seg.text = std::string(rest.substr(0, bytes));
                seg.px = rf.px;
                seg.bold = bold;
                seg.color = rf.color;
                seg.x = static_cast<float>(pl.width);
                seg.y = static_cast<float>(TTF_FontAscent(rf.font));  // ascent for now; baseline in Align
                seg.w = w;
                seg.h = TTF_FontHeight(rf.font);
                seg.at = textAt + (text.size() - rest.size());
                pl.width += w;
                segments.push_back(std::move(seg));
                ++pl.count;
                rest.remove_prefix(bytes);
            }
        }
        placed.push_back(pl);
    }
    return placed;
}

// The lines placed in the rectangle by the alignment: each segment moved to its line's left edge and
// baseline, and the caret after the last line.
void Align(const std::vector<PlacedLine>& placed, Vec2 rectPx, HAlign hAlign, VAlign vAlign,
           float lineSpacing, TextRenderer::Layout& out) {
    float top = 0;
    if (vAlign == VAlign::Middle) top = (rectPx.y - out.height) * 0.5f;
    if (vAlign == VAlign::Bottom) top = rectPx.y - out.height;
    for (const PlacedLine& pl : placed) {
        float left = 0;
        if (hAlign == HAlign::Center) left = (rectPx.x - static_cast<float>(pl.width)) * 0.5f;
        if (hAlign == HAlign::Right) left = rectPx.x - static_cast<float>(pl.width);
        for (std::size_t s = pl.first; s < pl.first + pl.count; ++s) {
            TextRenderer::Segment& seg = out.segments[s];
            seg.x += left;
            seg.y = top + static_cast<float>(pl.ascent) - seg.y;  // baselines line up across sizes
            seg.lineTop = top;
            seg.lineHeight = static_cast<float>(pl.height);
        }
        out.caret = {left + static_cast<float>(pl.width), top};
        out.caretHeight = static_cast<float>(pl.height);
        top += static_cast<float>(pl.skip) * lineSpacing;
    }
}

}  // namespace

// What of a Text the layout depends on.
struct TextRenderer::Style {
    std::string text;
    float fontSize = 36;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    bool shrinkToFit = false;
    float minFontSize = 16;
    float lineSpacing = 1;
    float outlineWidth = 0;
    Color color;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;

    static Style Of(const Text& t) {
        Style s;
        s.text = t.text;
        // A size that is not finite becomes 0, which LayoutFor and Measure take as nothing to lay
        // out.
        s.fontSize = Finite(t.fontSize, 0);
        s.bold = t.bold;
        s.richText = t.richText;
        s.wrap = t.wrap;
        s.shrinkToFit = t.shrinkToFit;
        s.minFontSize = Finite(t.minFontSize, 1);
        // Finite comes first because std::clamp lets a NaN through.
        s.lineSpacing = std::clamp(Finite(t.lineSpacing, 1), 0.0f, 10.0f);
        s.outlineWidth = std::clamp(Finite(t.outlineWidth, 0), 0.0f, 1000.0f);
        s.color = t.color;
        s.hAlign = t.hAlign;
        s.vAlign = t.vAlign;
        return s;
    }
    // Everything but the scale; the rectangle in canvas units.
    std::string Key(Vec2 rect) const {
        // The parts of fixed length come first and the text last, so no separator is needed to
        // keep two keys apart. A new field that changes the layout must be added here, or texts
        // differing only in it would share one layout.
        std::string key;
        key.reserve(text.size() + 96);
        const float nums[] = {fontSize, minFontSize, lineSpacing, outlineWidth, color.r,
                              color.g,  color.b,     color.a,     rect.x,       rect.y};
        AppendBytes(key, nums, sizeof nums);
        const char flags[] = {
            bold, richText, wrap, shrinkToFit, static_cast<char>(hAlign), static_cast<char>(vAlign)};
        AppendBytes(key, flags, sizeof flags);
        key += text;
        return key;
    }
};

TextRenderer::InstalledFonts TextRenderer::FindInstalledFonts() {
    InstalledFonts found;
#ifdef VX_HAVE_FONTCONFIG
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        if (auto f = Match(config, "sans-serif")) found.regular.push_back(*f);
        if (auto f = Match(config, "sans-serif:bold")) found.bold.push_back(*f);
        FcConfigDestroy(config);
    }
#endif
    const std::pair<const char*, const char*> known[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
         "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
         "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/freefont/FreeSans.ttf",
         "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
        {"/system/fonts/Roboto-Regular.ttf", "/system/fonts/Roboto-Bold.ttf"},
    };
    for (const auto& [regular, bold] : known) {
        found.regular.emplace_back(regular);
        found.bold.emplace_back(bold);
    }
    return found;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, const Resources& content, Log& log,
                           std::size_t maxLineBytes, const InstalledFonts* installed)
    : renderer_(renderer),
      log_(log),
      maxLineBytes_(maxLineBytes),
      regular_(ReadFont(content, "DejaVuSans.ttf", log)),
      bold_(ReadFont(content, "DejaVuSans-Bold.ttf", log)),
      fonts_(kMaxFonts),
      // Held at the start of each frame (BeginFrame), never while a frame hands textures out.
      lines_(static_cast<std::size_t>(-1)),
      layouts_(kMaxLayouts),
      recent_(kMaxLayouts) {
    bool ownFonts = true;
    if (regular_.empty() && bold_.empty()) {
        ownFonts = false;
        const InstalledFonts found = installed ? *installed : FindInstalledFonts();
        std::filesystem::path regularFile, boldFile;
        regular_ = FirstFont(found.regular, log_, regularFile);
        bold_ = FirstFont(found.bold, log_, boldFile);
        if (!regular_.empty() || !bold_.empty())
            log_.Error("text: the game's own fonts in " + content.Where("fonts") +
                       " cannot be used; drawing with the installed " +
                       (regular_.empty() ? std::string() : regularFile.string()) +
                       (!regular_.empty() && !bold_.empty() ? " and " : "") +
                       (bold_.empty() ? std::string() : boldFile.string()) +
                       (regular_.empty() != bold_.empty() ? " (for both faces)" : ""));
    }
    if (ownFonts && regular_.empty() && !bold_.empty())
        log_.Error("text: DejaVu Sans is missing; DejaVu Sans Bold stands in");
    if (ownFonts && bold_.empty() && !regular_.empty())
        log_.Error("text: DejaVu Sans Bold is missing; DejaVu Sans stands in");
    if (!available())
        log_.Error("text: no font could be read from " + content.Where("fonts") +
                   " and none is installed on the system; no text is drawn");
}

TextRenderer::~TextRenderer() {
    // Releases textures and fonts, so the renderer and SDL_ttf must still be alive at this point.
    Clear();
}

std::size_t TextRenderer::lineBudget() const {
    if (maxLineBytes_ != kBudgetFromOutput) return maxLineBytes_;
    return ScreenBudget(renderer_, 0.5, kMinLineBytes, kMaxLineBytes);
}

void TextRenderer::BeginFrame() {
    // The counter moves on before trimming, so the test below speaks of the frame just finished:
    // on entering frame 10, a line used in frame 9 is held and one last used in frame 8 may go.
    ++frame_;
    lines_.Trim(kMaxLineTextures, lineBudget(), [this](const LineEntry& e) { return e.used + 1 >= frame_; });
}

void TextRenderer::KeepOnlyThisFrame() {
    lines_.EraseIf([this](const LineEntry& e) { return e.used != frame_; });
    layouts_.Clear();
    recent_.Clear();
}

// Ends the life of the textures handed out so far. Layouts still held by callers stay usable,
// since their segments carry text and sizes rather than font handles. The set of reported failures
// is kept, so these are not logged again.
void TextRenderer::Clear() {
    recent_.Clear();
    layouts_.Clear();
    lines_.Clear();
    fonts_.Clear();
}

TTF_Font* TextRenderer::Font(bool bold, int px, int outlinePx) {
    const std::vector<unsigned char>* bytes = bold ? &bold_ : &regular_;
    // With one face missing, both weights draw from the same bytes, though each keeps its own
    // cache entries.
    if (bytes->empty()) bytes = bold ? &regular_ : &bold_;
    if (bytes->empty()) return nullptr;
    std::string key;
    // The outline is a setting of the TTF_Font itself, so it belongs in the key: changing it on a
    // shared font would alter plain glyphs too.
    const int nums[] = {bold ? 1 : 0, px, outlinePx};
    AppendBytes(key, nums, sizeof nums);
    if (FontEntry* e = fonts_.Find(key)) return e->font.get();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    FontPtr font(rw ? TTF_OpenFontRW(rw, 1, px) : nullptr);
    if (!font) {
        // A failure is not cached, so each call tries to open the font again, but a key is logged
        // only the first time, and logging stops as the set reaches 64 keys.
        if (reported_.insert(key).second && reported_.size() < 64)
            log_.Error(std::string("text: cannot open ") + (bold ? "DejaVu Sans Bold" : "DejaVu Sans") +
                       " at " + std::to_string(px) + " px (" + TTF_GetError() + ")");
        return nullptr;
    }
    if (outlinePx > 0) TTF_SetFontOutline(font.get(), outlinePx);
    return fonts_.Insert(key, FontEntry{std::move(font)}).font.get();
}

namespace {
const std::shared_ptr<const TextRenderer::Layout>& EmptyLayout() {
    // One shared object serves every empty result, so texts that cannot be laid out cost no
    // allocation.
    static const std::shared_ptr<const TextRenderer::Layout> kEmpty =
        std::make_shared<TextRenderer::Layout>();
    return kEmpty;
}
}  // namespace

std::shared_ptr<const TextRenderer::Layout> TextRenderer::LayoutFor(const Text& text, Vec2 rectSize,
                                                                    float pxPerUnit) {
    const Style style = Style::Of(text);
    if (!std::isfinite(pxPerUnit) || pxPerUnit <= 1e-4f || pxPerUnit > 1e4f || !(style.fontSize > 0) ||
        !available())
        return EmptyLayout();
    const Vec2 rect{std::min(std::max(0.0f, Finite(rectSize.x, 0)), 1e6f),
                    std::min(std::max(0.0f, Finite(rectSize.y, 0)), 1e6f)};
    const std::string base = style.Key(rect);
    std::string key = base;
    AppendBytes(key, &pxPerUnit, sizeof pxPerUnit);
    if (LayoutEntry* e = layouts_.Find(key)) return e->layout;
    if (Recent* r = recent_.Find(base); r && r->layout) {
        const bool held = r->askedPxPerUnit == pxPerUnit && r->askedFrame + 1 == frame_;
        const float stretch = pxPerUnit / r->layout->pxPerUnit;
        const bool near = stretch <= kMostStretch && stretch * kMostStretch >= 1;
        if (!held && near) {
            r->askedPxPerUnit = pxPerUnit;
            r->askedFrame = frame_;
            return r->layout;
        }
    }
    std::shared_ptr<const Layout> made = Make(style, {rect.x * pxPerUnit, rect.y * pxPerUnit}, pxPerUnit);
    layouts_.Insert(key, LayoutEntry{made});
    recent_.Insert(base, Recent{made, 0, 0});
    return made;
}

Vec2 TextRenderer::Measure(const Text& text, float width) {
    Style style = Style::Of(text);
    style.shrinkToFit = false;
    if (!(style.fontSize > 0) || !available()) return {0, 0};
    // At one pixel per unit the result is already in canvas units. The height of 0 affects only
    // the fit and the vertical offsets, which are not used here. Nothing is cached, so each call
    // lays the text out again.
    const Layout l = Build(style, {std::min(std::max(0.0f, Finite(width, 0)), 1e6f), 0}, 1, 1);
    return {l.width, l.height};
}

std::shared_ptr<const TextRenderer::Layout> TextRenderer::Make(const Style& style, Vec2 rectPx,
                                                               float pxPerUnit) {
    auto layout = std::make_shared<Layout>(Build(style, rectPx, pxPerUnit, 1));
    if (style.shrinkToFit && !layout->fits) {
        // The largest whole pixel size of the base font (not below minFontSize) at which the text fits.
        const int base = PixelSize(style.fontSize, pxPerUnit);
        // For a base of 36 px and a minimum of 16, the search covers 16 to 35 and tries 25 first,
        // five builds at the most. A minimum at or above the base leaves the range empty, and the
        // text keeps its full size.
        int lo = std::min(base, PixelSize(std::max(style.minFontSize, 1.0f), pxPerUnit));
        int hi = base - 1;
        // Stays at the minimum when no trial fits, so the text then overflows at its smallest size
        // and the layout says fits = false.
        int best = lo;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            // The shrink is a factor on every run, not a size, so larger and smaller runs keep
            // their proportions up to pixel rounding.
            Layout trial =
                Build(style, rectPx, pxPerUnit, static_cast<float>(mid) / static_cast<float>(base));
            if (trial.fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        *layout = Build(style, rectPx, pxPerUnit, static_cast<float>(best) / static_cast<float>(base));
    }
    return layout;
}

TextRenderer::Layout TextRenderer::Build(const Style& style, Vec2 rectPx, float pxPerUnit, float scale) {
    Layout out;
    out.pxPerUnit = pxPerUnit;
    out.scale = scale;
    const std::vector<TextRun> runs = RunsOf(style.text, style.richText, style.fontSize, style.color);

    std::vector<RunFont> fonts;
    fonts.reserve(runs.size());
    for (const TextRun& r : runs) {
        const int px = PixelSize(Finite(r.size, style.fontSize) * scale, pxPerUnit);
        TTF_Font* f = Font(style.bold, px, 0);
        if (!f) return out;
        fonts.push_back({f, px, r.color});
    }
    if (style.outlineWidth > 0)
        out.outlinePx = std::clamp(static_cast<int>(std::lround(style.outlineWidth * scale * pxPerUnit)), 1,
                                   kMaxOutlinePx);

    const int maxW = static_cast<int>(std::clamp(std::floor(rectPx.x + 0.5f), 1.0f, 1e8f));
    LineBreaker breaker(fonts, style.wrap, maxW);
    std::vector<Line> lines = breaker.Break(runs);
    const std::vector<PlacedLine> placed = PlaceSegments(lines, fonts, style.bold, out.segments);

    float blockH = 0, blockW = 0;
    for (const PlacedLine& pl : placed) {
        blockH += static_cast<float>(pl.skip) * style.lineSpacing;
        blockW = std::max(blockW, static_cast<float>(pl.width));
    }
    out.width = blockW;
    out.height = blockH;
    out.fits = !breaker.brokeWord() && blockH <= rectPx.y + 0.5f && (style.wrap || blockW <= rectPx.x + 0.5f);
    Align(placed, rectPx, style.hAlign, style.vAlign, style.lineSpacing, out);
    return out;
}

Vec2 TextRenderer::CaretAt(const Layout& layout, std::size_t at, float& height) {
    height = layout.caretHeight;
    const Segment* seg = nullptr;  // the last segment starting at or before `at`
    for (const Segment& s : layout.segments) {
        // Segments are stored in text order, so the search can stop here. A position where one
        // segment ends and the next begins belongs to the next.
        if (s.at > at) break;
        seg = &s;
    }
    // Happens when the text begins with line breaks, which belong to no segment; the caret then
    // stands before the first one.
    if (!seg) {
        if (layout.segments.empty()) return layout.caret;
        seg = &layout.segments.front();
        at = seg->at;
    }
    height = seg->lineHeight;
    const std::size_t inside = at - seg->at;
    // Also catches bytes between segments, such as a line break or spaces dropped at a wrap: the
    // caret stays at the end of the text before them.
    if (inside >= seg->text.size()) return {seg->x + static_cast<float>(seg->w), seg->lineTop};
    int w = 0, h = 0;
    // A position inside a multi-byte character moves back to its start.
    const std::string before = seg->text.substr(0, utf8::FloorBoundary(seg->text, inside));
    TTF_Font* font = before.empty() ? nullptr : Font(seg->bold, seg->px, 0);
    if (font && TTF_SizeUTF8(font, before.c_str(), &w, &h) != 0) w = 0;
    return {seg->x + static_cast<float>(std::clamp(w, 0, seg->w)), seg->lineTop};
}

TextRenderer::LineTexture TextRenderer::Texture(const Segment& seg, int outlinePx) {
    // Spaces have no visible glyphs, so they take up neither a texture nor a cache entry.
    if (seg.text.empty() || OnlySpaces(seg.text)) return {};
    outlinePx = std::clamp(outlinePx, 0, kMaxOutlinePx);
    std::string key;
    // Colour is left out because the glyphs are rendered white, so the same text in two colours
    // shares one texture. The outline is clamped before this, so equal results have equal keys.
    const int nums[] = {seg.px, seg.bold ? 1 : 0, outlinePx};
    AppendBytes(key, nums, sizeof nums);
    key += seg.text;
    if (LineEntry* e = lines_.Find(key)) {
        e->used = frame_;
        return {e->texture.get(), e->w, e->h};
    }

    LineEntry entry;
    entry.used = frame_;
    if (TTF_Font* font = Font(seg.bold, seg.px, outlinePx)) {
        SurfacePtr surf(TTF_RenderUTF8_Blended(font, seg.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surf) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surf.get()));
            entry.w = surf->w;
            entry.h = surf->h;
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            ++linesRendered_;
        } else {
            // Cached as empty, so the failure is reported once while the line stays on screen.
            log_.Error("text: cannot render " + QuoteForLog(seg.text) + " at " + std::to_string(seg.px) +
                       " px (" + TTF_GetError() + ")");
        }
    }
    // The cost counted against the budget is four bytes a pixel: a line of 300 x 40 counts as
    // 48000.
    const std::size_t bytes =
        static_cast<std::size_t>(std::max(entry.w, 0)) * static_cast<std::size_t>(std::max(entry.h, 0)) * 4u;
    // The pointer returned below belongs to the cache, which is trimmed only in BeginFrame, so
    // callers must fetch it again each frame; fetching also marks the line as used.
    LineEntry& stored = lines_.Insert(key, std::move(entry), bytes);
    return {stored.texture.get(), stored.w, stored.h};
}

}  // namespace vx
