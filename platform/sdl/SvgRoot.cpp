/*
 * Reads and rewrites the opening tag of an SVG document without a full XML parser. FindRoot skips
 * what precedes the root and splits its tag into attributes; SvgIntrinsicSize takes the picture's
 * own size from them, and SvgWithRootSize rebuilds the tag with a new size and copies the rest of
 * the document unchanged. Anything the scanner does not understand gives nullopt rather than a
 * guess. The attributes are views into the caller's text, which must outlive them.
 */
#include "platform/sdl/SvgRoot.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vx {

namespace {

struct Attribute {
    std::string_view name;
    std::string_view value;
    std::string_view raw;  // the whole `name="value"` text
};

// For <svg a="1"/> at the start of the text: begin 0, attrsBegin 4, close 10, end 12.
struct RootTag {
    std::size_t begin = 0;       // index of '<'
    std::size_t attrsBegin = 0;  // just after "<svg"
    std::size_t close = 0;       // index of the closing "/>" or ">"
    std::size_t end = 0;         // just after the tag
    std::vector<Attribute> attrs;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Skips a comment, processing instruction or declaration at `i` ("<!--", "<?", "<!"); returns the index
// after it, or npos when it does not end.
std::size_t SkipMarkup(std::string_view s, std::size_t i) {
    // compare shortens the range at the end of the text, so a truncated document simply does not
    // match.
    if (s.compare(i, 4, "<!--") == 0) {
        std::size_t e = s.find("-->", i + 4);
        return e == std::string_view::npos ? e : e + 3;
    }
    std::size_t e = s.find('>', i + 1);
    return e == std::string_view::npos ? e : e + 1;
}

std::optional<RootTag> FindRoot(std::string_view s) {
    std::size_t i = 0;
    while (true) {
        i = s.find('<', i);
        if (i == std::string_view::npos) return std::nullopt;
        if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
            i = SkipMarkup(s, i);
            if (i == std::string_view::npos) return std::nullopt;
            continue;
        }
        break;
    }
    // The first element must be the svg root.
    if (s.compare(i, 4, "<svg") != 0) return std::nullopt;
    if (i + 4 >= s.size()) return std::nullopt;
    const char after = s[i + 4];
    // The name has to end here, otherwise an element such as <svgfoo> would pass for the root.
    if (!IsSpace(after) && after != '>' && after != '/') return std::nullopt;
    RootTag tag;
    tag.begin = i;
    tag.attrsBegin = i + 4;
    std::size_t p = tag.attrsBegin;
    // Each round either ends the tag or consumes one whole attribute, so p always moves forward.
    while (true) {
        while (p < s.size() && IsSpace(s[p])) ++p;
        if (p >= s.size()) return std::nullopt;
        if (s[p] == '>') {
            tag.close = p;
            tag.end = p + 1;
            return tag;
        }
        if (s[p] == '/') {
            if (p + 1 >= s.size() || s[p + 1] != '>') return std::nullopt;
            tag.close = p;
            tag.end = p + 2;
            return tag;
        }
        const std::size_t nameBegin = p;
        while (p < s.size() && !IsSpace(s[p]) && s[p] != '=' && s[p] != '>' && s[p] != '/') ++p;
        // Reached when an equals sign stands where a name should, as in <svg ="1">.
        if (p == nameBegin) return std::nullopt;
        std::string_view name = s.substr(nameBegin, p - nameBegin);
        while (p < s.size() && IsSpace(s[p])) ++p;
        if (p >= s.size() || s[p] != '=') return std::nullopt;  // XML attributes always have a value
        ++p;
        while (p < s.size() && IsSpace(s[p])) ++p;
        if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) return std::nullopt;
        const char quote = s[p];
        const std::size_t valueBegin = p + 1;
        // Looks for the same quote that opened the value, so the other kind, or a '>' as in 'a>b',
        // may stand inside it.
        const std::size_t valueEnd = s.find(quote, valueBegin);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        p = valueEnd + 1;
        tag.attrs.push_back(
            {name, s.substr(valueBegin, valueEnd - valueBegin), s.substr(nameBegin, p - nameBegin)});
        // Attributes need white space between them: a="1"b="2" is refused.
        if (p < s.size() && !IsSpace(s[p]) && s[p] != '>' && s[p] != '/') return std::nullopt;
    }
}

// The pointer leads into tag.attrs and is valid as long as the tag is. Of repeated names the first
// one counts.
const Attribute* FindAttr(const RootTag& tag, std::string_view name) {
    for (const Attribute& a : tag.attrs)
        if (a.name == name) return &a;
    return nullptr;
}

// A length in user units: a plain number or one in px. Anything else (%, em, mm...) is not understood.
std::optional<float> ParseLength(std::string_view v) {
    // strtof needs a terminating zero, which a view into the document does not have, hence the
    // copy.
    std::string text(v);
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // Also turns away 0, negative numbers, inf and nan, so a returned length can be divided by.
    if (end == begin || !std::isfinite(value) || value <= 0) return std::nullopt;
    std::string_view rest(end);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    // "120", "120px" and "120 px" all give 120; "50%" leaves "%" and gives nothing.
    if (!rest.empty() && rest != "px") return std::nullopt;
    return value;
}

// The four numbers of a viewBox (separated by spaces and/or commas).
std::optional<Rect> ParseViewBox(std::string_view v) {
    std::string text(v);
    float n[4];
    const char* p = text.c_str();
    for (float& out : n) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* end = nullptr;
        out = std::strtof(p, &end);
        if (end == p || !std::isfinite(out)) return std::nullopt;
        p = end;
    }
    if (!(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return Rect{n[0], n[1], n[2], n[3]};
}

std::string Number(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::optional<Vec2> SvgIntrinsicSize(std::string_view svg) {
    std::optional<RootTag> tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    const Attribute* w = FindAttr(*tag, "width");
    const Attribute* h = FindAttr(*tag, "height");
    std::optional<float> wv = w ? ParseLength(w->value) : std::nullopt;
    std::optional<float> hv = h ? ParseLength(h->value) : std::nullopt;
    // Both lengths or neither: with width="100%", height="50" and viewBox="0 0 200 100" the result
    // is 200x100, since mixing the two sources would distort the proportions.
    if (wv && hv) return Vec2{*wv, *hv};
    if (const Attribute* vb = FindAttr(*tag, "viewBox")) {
        if (std::optional<Rect> box = ParseViewBox(vb->value)) return Vec2{box->w, box->h};
    }
    return std::nullopt;
}

// The drawing scales to the new size because its old coordinates are kept in a viewBox. A root of
// 100x50 without one, asked for at 300x200, gets viewBox="0 0 100 50" and is stretched 3 times
// across and 4 times down.
std::optional<std::string> SvgWithRootSize(std::string_view svg, int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    std::optional<RootTag> tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    std::string viewBox;
    if (const Attribute* vb = FindAttr(*tag, "viewBox")) {
        // An existing viewBox is copied with the other attributes below, so it only has to be
        // readable.
        if (!ParseViewBox(vb->value)) return std::nullopt;
    } else {
        const Attribute* ow = FindAttr(*tag, "width");
        const Attribute* oh = FindAttr(*tag, "height");
        std::optional<float> wv = ow ? ParseLength(ow->value) : std::nullopt;
        std::optional<float> hv = oh ? ParseLength(oh->value) : std::nullopt;
        if (!wv || !hv) return std::nullopt;
        viewBox = " viewBox=\"0 0 " + Number(*wv) + " " + Number(*hv) + "\"";
    }
    std::string out;
    out.reserve(svg.size() + 96);
    out.append(svg.substr(0, tag->attrsBegin));
    for (const Attribute& a : tag->attrs) {
        // XML allows an attribute once per tag, so the old ones must go before the new ones are
        // added.
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        out += ' ';
        out.append(a.raw);
    }
    // "none" lets the two axes scale separately, so the picture fills w x h even when the
    // proportions differ.
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    out += viewBox;
    // Starting at close keeps the tag's own ending, "/>" or ">", along with everything after it.
    out.append(svg.substr(tag->close));
    return out;
}

}  // namespace vx
