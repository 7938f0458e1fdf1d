/*
 * Splits text carrying size and color tags into pieces of uniform style, or drops the tags and
 * keeps the text. Both public parsers go through one scanner, so they agree on which brackets are
 * tags and which are plain text. Anything that is not a valid tag stays in the output as written,
 * so bad markup shows up on screen and never fails the parse.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace vx {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which UTF-8 bytes become
    // where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A tag value may be written in double quotes: <color="red">.
std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both ends. An unpaired quote stays, and
    // the value then fails to parse.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// A positive size: digits with an optional decimal part ("40", "12.5").
std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    size_t i = 0, digits = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i, ++digits;
    // The shape is checked by hand because from_chars accepts more: "1e3" would read as 1000, and
    // "40px" would stop after 40. Here ".5", "12." and both of those are refused.
    if (digits == 0) return std::nullopt;
    if (i < v.size() && v[i] == '.') {
        ++i;
        size_t frac = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i, ++frac;
        if (frac == 0) return std::nullopt;
    }
    if (i != v.size()) return std::nullopt;
    float out = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), out);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return std::nullopt;
    // Refuses zero, so a size that gets through is above 0.
    if (!(out > 0) || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    Color c;
    if (!v.empty() && v.front() == '#') {
        // FromHex takes a C string, and a view into the markup has no terminator at its end.
        std::string hex(v);
        if (Color::FromHex(hex.c_str(), c)) return c;
        return std::nullopt;
    }
    if (ColorFromName(v, c)) return c;
    return std::nullopt;
}

enum class TagKind { OpenSize, OpenColor, CloseSize, CloseColor };
// `size` carries a value only for OpenSize and `color` only for OpenColor.
struct Tag {
    TagKind kind;
    float size = 0;
    Color color;
};

// The body between '<' and '>' read as one of the known tags, or nothing.
std::optional<Tag> ReadTag(std::string_view body) {
    if (EqualsNoCase(body, "/size")) return Tag{TagKind::CloseSize, 0, {}};
    if (EqualsNoCase(body, "/color")) return Tag{TagKind::CloseColor, 0, {}};
    // Closing tags were matched whole above; an opening tag splits at its first '='. Spaces are
    // not trimmed, so "size =40" is not a tag.
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
    if (EqualsNoCase(name, "size")) {
        if (auto s = ParseSize(value)) return Tag{TagKind::OpenSize, *s, {}};
    } else if (EqualsNoCase(name, "color")) {
        if (auto c = ParseColor(value)) return Tag{TagKind::OpenColor, 0, *c};
    }
    return std::nullopt;
}

// Walks the markup and reports text pieces with the style in force; valid tags only change the style.
template <class Emit>
void Walk(std::string_view s, float baseSize, Color baseColor, Emit&& emit) {
    // Sizes and colors nest on separate stacks, so their tags may overlap: opening a size, then a
    // color, then closing the size leaves the color in force.
    std::vector<float> sizes;
    std::vector<Color> colors;
    auto curSize = [&] { return sizes.empty() ? baseSize : sizes.back(); };
    auto curColor = [&] { return colors.empty() ? baseColor : colors.back(); };
    // `textStart` marks the first character not yet reported. Moving `i` past a rejected bracket
    // leaves it alone, so that bracket stays in the pending text.
    size_t i = 0, textStart = 0;
    auto flush = [&](size_t end) {
        if (end > textStart) emit(s.substr(textStart, end - textStart), curSize(), curColor());
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // The tag ends at the next '>'; another '<' first means this one is plain text.
        size_t close = s.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || s[close] != '>') {
            ++i;
            continue;
        }
        std::optional<Tag> tag = ReadTag(s.substr(i + 1, close - i - 1));
        // A closing tag counts only when something of its kind is open. Otherwise it is shown as
        // text, and the pop_back below never meets an empty stack.
        bool applies = false;
        if (tag) {
            switch (tag->kind) {
                case TagKind::OpenSize:
                case TagKind::OpenColor:
                    applies = true;
                    break;
                case TagKind::CloseSize:
                    applies = !sizes.empty();
                    break;
                case TagKind::CloseColor:
                    applies = !colors.empty();
                    break;
            }
        }
        if (!applies) {
            ++i;
            continue;
        }
        // Must come before the stacks change: the pending text belongs to the style in force ahead
        // of this tag.
        flush(i);
        switch (tag->kind) {
            case TagKind::OpenSize:
                sizes.push_back(tag->size);
                break;
            case TagKind::OpenColor:
                colors.push_back(tag->color);
                break;
            case TagKind::CloseSize:
                sizes.pop_back();
                break;
            case TagKind::CloseColor:
                colors.pop_back();
                break;
        }
        i = close + 1;
        textStart = i;
    }
    // Reports the tail. A tag left open simply holds to the end of the text.
    flush(s.size());
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, float baseSize, Color baseColor) {
    std::vector<TextRun> runs;
    Walk(markup, baseSize, baseColor, [&](std::string_view text, float size, Color color) {
        // Pieces that end up with the same style are joined, so tags that change nothing, such as
        // red inside red, do not split a run. Empty markup gives no runs.
        if (!runs.empty() && runs.back().size == size && runs.back().color == color)
            runs.back().text.append(text);
        else
            runs.push_back({std::string(text), size, color});
    });
    return runs;
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    // The base size and color are arbitrary here, since the callback ignores the style.
    Walk(markup, 1, Color::White(), [&](std::string_view text, float, Color) { out.append(text); });
    return out;
}

// Returns false and leaves `out` untouched for an unknown name; letter case is ignored.
bool ColorFromName(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"white", 0xFFFFFF},     {"black", 0x000000},   {"red", 0xFF0000},    {"green", 0x008000},
        {"blue", 0x0000FF},      {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
        {"orange", 0xFFA500},    {"purple", 0x800080},  {"grey", 0x808080},   {"gray", 0x808080},
        {"lightblue", 0xADD8E6}, {"brown", 0xA52A2A},   {"lime", 0x00FF00},   {"navy", 0x000080},
        {"silver", 0xC0C0C0},    {"teal", 0x008080},    {"maroon", 0x800000}, {"olive", 0x808000},
        {"aqua", 0x00FFFF},      {"fuchsia", 0xFF00FF},
    };
    for (const Named& n : kNames) {
        if (!EqualsNoCase(name, n.name)) continue;
        // Unpacks 0xRRGGBB into 0 to 1 channels, fully opaque: orange, 0xFFA500, becomes 1, about
        // 0.647, and 0.
        out = {static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(n.rgb & 0xFF) / 255.0f,
               1};
        return true;
    }
    return false;
}

}  // namespace vx
