/*
 * Turns simulation results into a Picture: a string of SVG shapes and a separate list of captions.
 * OpeningsChart and RunsChart choose the data, the frames and the wording, then hand them to
 * Histogram or Cumulative, which draw through a Painter that appends to the Picture. Shapes are
 * painted in the order they are appended, so backgrounds have to come first and marker lines last.
 * Svg joins shapes and captions into one document; Save writes that for an SVG, and for a PNG
 * passes the captions separately.
 */
#include "app/designer/SimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

namespace {

using Label = vx::PictureLabel;
using Kind = Simulator::Kind;

// The game's colours (the art direction's palette).
constexpr const char* kNightTop = "#141B3D";
constexpr const char* kNightBottom = "#2A1B5C";
// Svg also uses this as the stroke round outlined captions, so shapes and text share one edge
// colour.
constexpr const char* kOutline = "#0B0F26";
constexpr const char* kGold = "#FEC400";
constexpr const char* kSky = "#55CAFC";
constexpr const char* kAlarm = "#FF3B4E";
constexpr const char* kGemPink = "#FF5CD6";
constexpr const char* kEpic = "#B83DFF";
constexpr const char* kSoft = "#B9C7D6";

vx::Color Hex(const char* hex) {
    vx::Color c;
    vx::Color::FromHex(hex, c);
    return c;
}

std::string Num(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Short(double v) {
    char buf[48];
    if (std::fabs(v) >= 100 || v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Works byte by byte. The bytes of a multi-byte UTF-8 character never equal one of the escaped
// ASCII characters, so text such as the dot in a legend passes through whole.
std::string Xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

struct Box {
    float x, y, w, h;
};

// Appends to a Picture it does not own, which must outlive it. Shapes are turned into SVG at once,
// while captions are kept as data, because a PNG needs them apart from the shapes.
class Painter {
public:
    explicit Painter(SimPlot::Picture& p) : p_(p) {}

    // Has to be the first call on a picture: the rectangle is opaque and covers the full size, so
    // it would hide shapes appended before it. The gradient is measured in user units, hence the
    // picture's height as its end point, and the rectangle finds it by the id "night".
    void Background() {
        p_.shapes +=
            "<defs><linearGradient id=\"night\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" "
            "y2=\"" +
            std::to_string(p_.height) + "\"><stop offset=\"0\" stop-color=\"" + kNightTop +
            "\"/><stop offset=\"1\" stop-color=\"" + kNightBottom + "\"/></linearGradient></defs>";
        Rect({0, 0, static_cast<float>(p_.width), static_cast<float>(p_.height)}, "url(#night)", "none", 0,
             0);
    }
    // Opacity applies to the fill alone, so a translucent panel keeps a solid border. The colour
    // strings go into the markup unescaped and must be valid attribute values, such as "none" or
    // "url(#night)".
    void Rect(Box b, const std::string& fill, const std::string& stroke, float strokeWidth, float radius,
              float opacity = 1) {
        p_.shapes += "<rect x=\"" + Num(b.x) + "\" y=\"" + Num(b.y) + "\" width=\"" + Num(b.w) +
                     "\" height=\"" + Num(b.h) + "\" rx=\"" + Num(radius) + "\" fill=\"" + fill + "\"" +
                     (opacity < 1 ? " fill-opacity=\"" + Short(opacity) + "\"" : std::string()) +
                     " stroke=\"" + stroke + "\" stroke-width=\"" + Num(strokeWidth) + "\"/>";
    }
    void Line(float x1, float y1, float x2, float y2, const std::string& colour, float width,
              bool dashed = false, float opacity = 1) {
        p_.shapes += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
                     Num(y2) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\"" +
                     (dashed ? " stroke-dasharray=\"12 8\"" : "") +
                     (opacity < 1 ? " stroke-opacity=\"" + Short(opacity) + "\"" : std::string()) + "/>";
    }
    void Path(const std::string& d, const std::string& fill, float fillOpacity, const std::string& stroke,
              float width) {
        p_.shapes += "<path d=\"" + d + "\" fill=\"" + fill + "\" fill-opacity=\"" + Short(fillOpacity) +
                     "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) +
                     "\" stroke-linejoin=\"round\"/>";
    }
    // The text is stored as it is. Svg escapes it when writing, so a caller that escaped it too
    // would see the entities in the chart.
    void Text(float x, float y, const std::string& text, int px, bool bold, const char* colour,
              Label::Anchor anchor = Label::Anchor::Start, bool outline = true) {
        p_.labels.push_back(Label{.x = x,
                                  .y = y,
                                  .text = text,
                                  .px = px,
                                  .bold = bold,
                                  .color = Hex(colour),
                                  .anchor = anchor,
                                  .outline = outline});
    }
    // A rounded panel with a highlight band on its upper third, as the game's panels have.
    void Panel(Box b) {
        // The shadow, shifted 6 right and 8 down, goes in first so that the panel covers all but
        // its edge.
        Rect({b.x + 6, b.y + 8, b.w, b.h}, "#070A1C", "none", 0, 28, 0.6f);
        Rect(b, "#1B2150", kOutline, 6, 28, 0.92f);
        // The band stops growing at 96: a panel 315 high gets 96, not 105.
        Rect({b.x + 10, b.y + 10, b.w - 20, std::min(96.0f, b.h / 3)}, "#FFFFFF", "none", 0, 20, 0.05f);
    }
    void Title(const std::string& title, const std::string& subtitle) {
        Text(40, 62, title, 40, true, "#FFFFFF");
        Text(40, 100, subtitle, 22, false, kSoft, Label::Anchor::Start, false);
    }

private:
    SimPlot::Picture& p_;
};

// What Histogram needs for one panel. The histogram is borrowed and must live through the call; an
// empty `exact` leaves out both the dashed line and the legend's second figure.
struct Series {
    std::string title;
    const char* colour;
    const SimHistogram* h;
    double mean;
    std::optional<double> exact;
    std::string unit;  // what the x axis counts
};

// A share of the samples as a short percentage.
std::string Percent(double share) {
    char buf[32];
    const double pct = 100 * share;
    // 0.256 gives "26%", 0.034 gives "3.4%" and 0 gives "0%".
    std::snprintf(buf, sizeof buf, pct >= 10 || pct == 0 ? "%.0f%%" : "%.1f%%", pct);
    return buf;
}

// A tick step of 1, 2 or 5 times a power of ten that cuts `span` into at most `most` pieces.
double NiceStep(double span, int most) {
    // Steps below 1 would be of no use, as the values are whole. For a span of 37 and at most 5
    // pieces, raw is 7.4 and power is 1; 1, 2 and 5 are too small, so the step is 10.
    const double raw = std::max(1.0, span / most);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // A result for the case where rounding leaves even the largest candidate below raw.
    return 10 * power;
}

// Groups the counts into at most 40 bars and scales them so that the tallest fills the plot area.
// The mean and exact lines come after the bars so that they stay visible on top.
void Histogram(Painter& paint, Box frame, const Series& s) {
    paint.Panel(frame);
    paint.Text(frame.x + 28, frame.y + 48, s.title, 30, true, s.colour);
    std::string legend = "mean " + Short(s.mean);
    if (s.exact) legend += "  ·  exact " + Short(*s.exact);
    paint.Text(frame.x + 28, frame.y + 82, legend, 22, false, "#FFFFFF", Label::Anchor::Start, false);
    // The margins hold the labels: share captions to the left, and 68 below the area for tick
    // labels at 30 and the unit at 60.
    const Box area{frame.x + 84, frame.y + 112, frame.w - 120, frame.h - 180};
    // Returning here keeps the divisions by the sample count further down from meeting a zero.
    if (s.h->samples() == 0) {
        paint.Text(area.x + area.w / 2, area.y + area.h / 2, "no openings", 28, false, kSoft,
                   Label::Anchor::Middle);
        return;
    }
    const int64_t lo = s.h->Min(), hi = s.h->Max();
    // Both ends count, so values 0 to 99 span 100.
    const double span = static_cast<double>(hi - lo) + 1;
    // Rounding the width up keeps the bar count within 40. A span of 100 gives width 3 and 34
    // bars, the last one reaching past the highest value.
    const int64_t binWidth = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(span / 40)));
    const int64_t bins = static_cast<int64_t>(std::ceil(span / static_cast<double>(binWidth)));
    std::vector<uint64_t> counts(static_cast<size_t>(bins), 0);
    // lo is the smallest value that occurs, so no index is negative; with width 3 and lo 0, value
    // 99 lands in bar 33, the last of 34.
    for (const auto& [value, count] : s.h->Counts())
        counts[static_cast<size_t>((value - lo) / binWidth)] += count;
    const double total = static_cast<double>(s.h->samples());
    double top = 0;
    for (uint64_t c : counts) top = std::max(top, c / total);
    top = top <= 0 ? 1 : top;
    // Grid: 0, half and the top share.
    for (int g = 0; g <= 2; ++g) {
        const float y = area.y + area.h - area.h * g / 2.0f;
        paint.Line(area.x, y, area.x + area.w, y, "#FFFFFF", 1.5f, false, 0.18f);
        paint.Text(area.x - 12, y + 8, Percent(top * g / 2), 20, false, kSoft, Label::Anchor::End, false);
    }
    const float barW = area.w / static_cast<float>(bins);
    for (size_t b = 0; b < counts.size(); ++b) {
        if (counts[b] == 0) continue;
        // Height is relative to the tallest bar: a share of 0.2 under a top of 0.4 fills half the
        // area.
        const float h = static_cast<float>(area.h * (counts[b] / total) / top);
        // Each bar gives up 1 on either side as a gap but stays at least 1 wide. Narrow bars lose
        // their outline and most of their rounding, which would otherwise take up the bar.
        paint.Rect({area.x + barW * b + 1, area.y + area.h - h, std::max(1.0f, barW - 2), h}, s.colour,
                   kOutline, barW > 8 ? 2.0f : 0.0f, std::min(6.0f, barW / 4));
    }
    // The 0.5 moves a value from the left edge of its bar to the middle. With width 1, lo 0 and 10
    // bars, value 3 sits at 0.35 of the area, and its bar covers 0.3 to 0.4.
    auto xOf = [&](double v) {
        return static_cast<float>(
            area.x + area.w * ((v - static_cast<double>(lo)) / static_cast<double>(binWidth) + 0.5) /
                         static_cast<double>(bins));
    };
    // The mean is drawn wider and first, so that where the two lines coincide the dashes of the
    // exact one show on top of it.
    paint.Line(xOf(s.mean), area.y - 6, xOf(s.mean), area.y + area.h, "#FFFFFF", 5);
    if (s.exact) paint.Line(xOf(*s.exact), area.y - 6, xOf(*s.exact), area.y + area.h, kAlarm, 3, true);
    // Ticks: every value when there are few, else round steps.
    const float base = area.y + area.h + 30;
    const double step = binWidth == 1 && bins <= 12 ? 1.0 : NiceStep(span, 5);
    // Starts at the first multiple of the step that is not below lo: lo 7 with step 5 starts at
    // 10.
    for (double v = std::ceil(static_cast<double>(lo) / step) * step; v <= static_cast<double>(hi); v += step)
        paint.Text(xOf(v), base, Short(v), 20, false, kSoft, Label::Anchor::Middle, false);
    paint.Text(area.x + area.w / 2, base + 30, s.unit, 20, false, kSoft, Label::Anchor::Middle, false);
}

// Draws a step curve whose height is a share of `runs`, not of the samples in h. Runs without a
// sample therefore hold it below the top: 80 samples from 100 runs end at 80%. The percentile
// marks and the mean come from h alone, so p50 is the median of the samples and need not meet the
// curve at 50%.
void Cumulative(Painter& paint, Box frame, const SimHistogram& h, int runs, const std::string& title) {
    paint.Panel(frame);
    paint.Text(frame.x + 28, frame.y + 48, title, 30, true, kSky);
    const Box area{frame.x + 96, frame.y + 80, frame.w - 140, frame.h - 150};
    for (int g = 0; g <= 4; ++g) {
        const float y = area.y + area.h - area.h * g / 4.0f;
        paint.Line(area.x, y, area.x + area.w, y, "#FFFFFF", 1.5f, false, 0.18f);
        paint.Text(area.x - 14, y + 8, std::to_string(25 * g) + "%", 22, false, kSoft, Label::Anchor::End,
                   false);
    }
    if (h.samples() == 0 || runs <= 0) {
        paint.Text(area.x + area.w / 2, area.y + area.h / 2, "no run reached the goal", 28, false, kSoft,
                   Label::Anchor::Middle);
        return;
    }
    // At least 1, so that xOf does not divide by zero when the highest value is 0.
    const double xmax = std::max<double>(1, static_cast<double>(h.Max()));
    auto xOf = [&](double v) { return static_cast<float>(area.x + area.w * v / xmax); };
    auto yOf = [&](double share) { return static_cast<float>(area.y + area.h - area.h * share); };
    std::string d = "M " + Num(area.x) + " " + Num(yOf(0));
    uint64_t seen = 0;
    for (const auto& [value, count] : h.Counts()) {
        // Across at the old share first, then up at the value itself: the share must not rise
        // before the opening count that earned it.
        d += " H " + Num(xOf(static_cast<double>(value)));
        seen += count;
        d += " V " + Num(yOf(static_cast<double>(seen) / runs));
    }
    // Carries the curve to the right edge even when the highest value is 0 and the steps never
    // left the left edge.
    d += " H " + Num(area.x + area.w);
    // Two paths from one outline: the closed one is filled without a stroke, the open one is
    // stroked without a fill, so no line runs along the base or down the right side.
    paint.Path(d + " V " + Num(yOf(0)) + " Z", kSky, 0.22f, "none", 0);
    paint.Path(d, "none", 0, kSky, 5);
    struct Mark {
        const char* name;
        double q;
    };
    // Each label sits 30 lower than the one before, so they stay readable when percentiles fall on
    // the same value.
    int row = 0;
    for (Mark m : {Mark{"p50", 0.5}, Mark{"p90", 0.9}, Mark{"p99", 0.99}}) {
        const double v = static_cast<double>(h.Percentile(m.q));
        paint.Line(xOf(v), area.y, xOf(v), area.y + area.h, kGold, 3, true);
        paint.Text(xOf(v) + 8, area.y + 30 + 30 * row++, std::string(m.name) + " " + Short(v), 22, true,
                   kGold);
    }
    paint.Line(xOf(h.Mean()), area.y, xOf(h.Mean()), area.y + area.h, "#FFFFFF", 3);
    const float base = area.y + area.h + 36;
    const double step = NiceStep(xmax, 8);
    for (double v = 0; v <= xmax; v += step)
        paint.Text(xOf(v), base, Short(v), 22, false, kSoft, Label::Anchor::Middle, false);
    paint.Text(area.x + area.w / 2, base + 36, "openings (white: the mean)", 22, false, kSoft,
               Label::Anchor::Middle, false);
}

// rfind with position 0 tests for a prefix, and 7 and 6 are the prefix lengths: "level=5" becomes
// "level 5". A goal of another form is shown unchanged. GoalText in the report reads the same
// forms, so a new form belongs in both.
std::string GoalWords(const std::string& goal) {
    if (goal == "all") return "the whole collection";
    if (goal.rfind("rarity=", 0) == 0) return "a first " + goal.substr(7);
    if (goal.rfind("level=", 0) == 0) return "level " + goal.substr(6);
    return goal;
}

std::string Subtitle(const SimReport::About& a, const std::string& what) {
    return what + " from " + a.startedFrom + ", seed " + std::to_string(a.seed) +
           (a.stopped ? " (stopped early)" : "");
}

}  // namespace

SimPlot::Picture SimPlot::OpeningsChart(const SimReport::About& about, const Simulator::OpeningsResult& r) {
    Picture p;
    Painter paint(p);
    paint.Background();
    paint.Title("What one \"" + about.box->name + "\" gives",
                Subtitle(about, SimReport::Grouped(static_cast<long long>(r.done)) + " openings") +
                    "; white: the mean, red dashes: the exact expectation");
    // Two by two panels with a gap of 20. At 1200 by 800 each is 550 by 315, and the last starts
    // at 610, 465.
    const float w = (p.width - 100) / 2.0f, h = (p.height - 170) / 2.0f;
    auto at = [&](int i) { return Box{40 + (i % 2) * (w + 20), 130 + (i / 2) * (h + 20), w, h}; };
    // The result arrays are indexed by a kind's slot, not by the panel's position.
    auto idx = [](Kind k) { return static_cast<size_t>(Simulator::Index(k)); };
    Histogram(paint, at(0),
              {"Coins", kGold, &r.amount[idx(Kind::Coin)], r.amount[idx(Kind::Coin)].Mean(),
               r.exact.coin.expectedAmount, "coins an opening"});
    Histogram(paint, at(1),
              {"Gems", kGemPink, &r.amount[idx(Kind::Gem)], r.amount[idx(Kind::Gem)].Mean(),
               r.exact.gem.expectedAmount, "gems an opening"});
    Histogram(
        paint, at(2),
        {"Power points", kSky, &r.amount[idx(Kind::PowerPoints)], r.amount[idx(Kind::PowerPoints)].Mean(),
         r.exact.powerPoints.expectedAmount, "power points an opening"});
    // This panel plots the number of drops, so its exact figure is `expected`; expectedAmount
    // would put the dashed line on a different measure.
    Histogram(paint, at(3),
              {"New skirmers", kEpic, &r.count[idx(Kind::NewSkirmer)], r.count[idx(Kind::NewSkirmer)].Mean(),
               r.exact.newSkirmer.expected, "skirmers won an opening"});
    return p;
}

// An "until" question gets one cumulative chart over the full width, a budget question two
// histograms side by side.
SimPlot::Picture SimPlot::RunsChart(const SimReport::About& about, const SimReport::Question& q,
                                    const Simulator::RunsResult& r) {
    Picture p;
    Painter paint(p);
    paint.Background();
    if (q.until) {
        const int reached = r.done - static_cast<int>(r.unreached);
        paint.Title(
            "Openings of \"" + about.box->name + "\" until " + GoalWords(q.goal),
            Subtitle(about, std::to_string(reached) + " of " + std::to_string(r.done) + " runs reached it"));
        // r.done is the denominator, so runs that missed the goal count against the curve, in line
        // with the subtitle's "reached" figure.
        Cumulative(paint, {40, 130, p.width - 80.0f, p.height - 170.0f}, r.openings, r.done,
                   "Runs done within x openings");
        return p;
    }
    const char* currency = about.box->PriceType == BoxScriptableObjects::PriceTypes::Gem ? "gems" : "coins";
    paint.Title("Buying \"" + about.box->name + "\" with " + SimReport::Grouped(q.budget) + " " + currency,
                Subtitle(about, std::to_string(r.done) + " runs" + (q.upgrade ? ", levelling up" : "")));
    const float w = (p.width - 100) / 2.0f, h = p.height - 170.0f;
    // Without an exact figure, Histogram draws the mean alone.
    Histogram(paint, {40, 130, w, h},
              {"Openings bought", kGold, &r.openings, r.openings.Mean(), std::nullopt, "openings"});
    Histogram(
        paint, {60 + w, 130, w, h},
        {"Skirmers owned", kEpic, &r.collection, r.collection.Mean(), std::nullopt, "skirmers at the end"});
    return p;
}

// Captions follow all shapes, so text is never covered by a bar or a line. With an empty caption
// list the result is the shapes alone, which is what Save gives to the rasteriser.
std::string SimPlot::Svg(const Picture& p) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(p.width) +
                      "\" height=\"" + std::to_string(p.height) + "\" viewBox=\"0 0 " +
                      std::to_string(p.width) + " " + std::to_string(p.height) + "\">\n" + p.shapes + "\n";
    for (const Label& l : p.labels) {
        const char* anchor = l.anchor == Label::Anchor::Middle ? "middle"
                             : l.anchor == Label::Anchor::End  ? "end"
                                                               : "start";
        // Room for "#RRGGBB" and the terminator, which relies on channels from 0 to 1: 0.5 rounds
        // to 128 and prints as 80.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", static_cast<int>(std::lround(l.color.r * 255)),
                      static_cast<int>(std::lround(l.color.g * 255)),
                      static_cast<int>(std::lround(l.color.b * 255)));
        // The outline is painted beneath the fill, so it widens the letters outward without eating
        // into them. Its width is a whole-number twelfth of the size, but at least 2: 3 for size
        // 40, 2 for size 22.
        out += "<text x=\"" + Num(l.x) + "\" y=\"" + Num(l.y) +
               "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" + std::to_string(l.px) + "\"" +
               (l.bold ? " font-weight=\"bold\"" : "") + " text-anchor=\"" + anchor + "\" fill=\"" + colour +
               "\"" +
               (l.outline ? " stroke=\"" + std::string(kOutline) + "\" stroke-width=\"" +
                                Num(std::max(2, l.px / 12)) + "\" paint-order=\"stroke\""
                          : "") +
               ">" + Xml(l.text) + "</text>\n";
    }
    return out + "</svg>\n";
}

// The extension alone decides the format. An SVG is written to a neighbouring ".part" file and
// then renamed, so a failed write leaves an existing chart as it was.
bool SimPlot::Save(const Picture& p, const std::filesystem::path& file, const vx::Resources& fonts,
                   std::string& error) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") {
        // The rasteriser gets the shapes alone; the captions are set by the font renderer.
        Picture shapesOnly = p;
        shapesOnly.labels.clear();
        return vx::WriteSvgPng(Svg(shapesOnly), p.width, p.height, p.labels, fonts, file, error);
    }
    if (ext != ".svg") {
        error = "--plot writes FILE.svg or FILE.png, not " + file.string();
        return false;
    }
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // The stream lives in its own block so that the file is closed before the rename; Windows
        // may refuse to rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Svg(p);
        // Flushing brings out errors that buffering would hide until the destructor, such as a
        // full disk. A stream that failed to open is caught here too.
        if (!out.flush()) {
            error = "cannot write " + file.string();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message has to be read before the removal below reuses ec.
        error = "cannot write " + file.string() + " (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
