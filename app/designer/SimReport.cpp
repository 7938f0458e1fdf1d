/*
 * Formats finished simulation results as text, CSV or JSON and returns them as strings. Openings
 * and Runs choose the format; the text and CSV bodies of an openings report have helpers of their
 * own, while the JSON documents are built in the public methods. Simulated figures come from the
 * histograms in the result, and exact expectations from the odds stored beside them. Everything
 * given per skirmer joins the catalogue, the start state and the result arrays by position, so
 * these must share one order.
 */
#include "app/designer/SimReport.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "boxes/DropKinds.h"

namespace {

using Json = nlohmann::ordered_json;
using Kind = Simulator::Kind;

// The report kinds in slot order (DropKinds.h): Coin, Gem, PowerPoints, NewSkirmer.
constexpr std::array<Kind, Simulator::kKinds> kKindsInOrder = [] {
    // Casting the slot number to a Kind relies on the enum's values running from 0 in slot order.
    std::array<Kind, Simulator::kKinds> kinds{};
    for (int i = 0; i < Simulator::kKinds; ++i) kinds[static_cast<size_t>(i)] = static_cast<Kind>(i);
    return kinds;
}();

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Text padded with spaces to `width` (on the left when `right`). Widths count bytes; the reports'
// own words are ASCII and names are padded as they come.
std::string Pad(const std::string& s, size_t width, bool right = true) {
    // Longer text is kept whole, so a long name pushes its row to the right and is not cut.
    if (s.size() >= width) return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// The result of `of` is dereferenced directly, so the odds must have an entry for every slot that
// is reported.
const BoxOdds::Kind& ExactOf(const BoxOdds& odds, Kind k) {
    return *odds.of(DropKinds::AtSlot(Simulator::Index(k)));
}

// Expected amount of one opening; for a kind without an amount (a new skirmer), the number won.
double ExactAmount(const BoxOdds& odds, Kind k) {
    // A row without a range marks a kind that has no amount. CSV and JSON print an amount for
    // every kind, so they come through here, while the text table leaves that row out for new
    // skirmers.
    const DropKindRow* row = DropKinds::Find(DropKinds::AtSlot(Simulator::Index(k)));
    return row && !row->range ? ExactOf(odds, k).expected : ExactOf(odds, k).expectedAmount;
}

// A VexaBox price has no figure to print, so that case leaves the switch for the advert wording.
std::string PriceText(const BoxScriptableObjects& box) {
    switch (box.PriceType) {
        case BoxScriptableObjects::PriceTypes::Coin:
            return SimReport::Grouped(box.BoxPrice) + " coins";
        case BoxScriptableObjects::PriceTypes::Gem:
            return SimReport::Grouped(box.BoxPrice) + " gems";
        case BoxScriptableObjects::PriceTypes::VexaBox:
            break;
    }
    return "a rewarded advert";
}

// owned and locked add up to all skirmers; eligible is the part of owned that can still receive
// power points.
struct StartCounts {
    int owned = 0, eligible = 0, locked = 0;
};

StartCounts CountStart(const SimStart& start) {
    StartCounts c;
    for (const SimSkirmer& s : start.skirmers) {
        if (s.unlocked) ++c.owned;
        // Level 9 no longer qualifies. Both per-skirmer tables repeat this test, and they divide
        // by the count made here, so the three have to change together or the exact shares no
        // longer add up.
        if (s.unlocked && s.level <= 8) ++c.eligible;
        if (!s.unlocked) ++c.locked;
    }
    return c;
}

// Ends with one newline; OpeningsText adds another to set off its table, while RunsText goes
// straight on with its own lines.
std::string StartLine(const SimReport::About& a) {
    const StartCounts c = CountStart(a.start);
    return "At the start: " + SimReport::Grouped(a.start.coins) + " coins, " +
           SimReport::Grouped(a.start.gems) + " gems; " + std::to_string(c.owned) + " of " +
           std::to_string(a.start.skirmers.size()) + " skirmers owned (" + std::to_string(c.eligible) +
           " can receive power points), " + std::to_string(c.locked) + " to win.\n";
}

// Json is the ordered variant, so the keys appear in the order they are assigned.
Json Measure(const SimHistogram& h, double exact) {
    Json o;
    o["mean"] = h.Mean();
    o["p50"] = h.Percentile(0.5);
    o["p90"] = h.Percentile(0.9);
    o["p99"] = h.Percentile(0.99);
    o["exact"] = exact;
    return o;
}

// The counterpart of Measure for runs: no exact figure, but the lowest and highest value.
Json Spread(const SimHistogram& h) {
    Json o;
    o["mean"] = h.Mean();
    o["p50"] = h.Percentile(0.5);
    o["p90"] = h.Percentile(0.9);
    o["p99"] = h.Percentile(0.99);
    o["min"] = h.Min();
    o["max"] = h.Max();
    return o;
}

// Two tables: simulated against exact figures for each kind, then for each skirmer. The counts
// shown are the openings made, which after an early stop are fewer than those asked for.
std::string OpeningsText(const SimReport::About& a, const Simulator::OpeningsResult& r) {
    std::string out = "Box \"" + a.box->name + "\" (" + PriceText(*a.box) +
                      "): " + SimReport::Grouped(static_cast<long long>(r.done)) + " openings from " +
                      a.startedFrom + ", seed " + std::to_string(a.seed) + "\n";
    if (a.stopped)
        out += "Stopped early: " + SimReport::Grouped(static_cast<long long>(r.done)) + " of " +
               SimReport::Grouped(static_cast<long long>(r.asked)) + " openings were made.\n";
    out += StartLine(a) + "\n";
    out += "per opening               mean       exact      p50      p90      p99\n";
    for (Kind k : kKindsInOrder) {
        const size_t i = static_cast<size_t>(Simulator::Index(k));
        const BoxOdds::Kind& exact = ExactOf(r.exact, k);
        const std::string name = k == Kind::NewSkirmer ? "NewSkirmer" : Simulator::KindName(k);
        // Changing a width here needs the same change in the heading line above.
        auto row = [&](const std::string& what, const SimHistogram& h, double e) {
            out += Pad(name + " " + what, 20, false) + Pad(Fixed(h.Mean(), 3), 11) + Pad(Fixed(e, 3), 12) +
                   Pad(std::to_string(h.Percentile(0.5)), 9) + Pad(std::to_string(h.Percentile(0.9)), 9) +
                   Pad(std::to_string(h.Percentile(0.99)), 9) + "\n";
        };
        row("drops", r.count[i], exact.expected);
        // A new skirmer has no amount, so its drops row says it all.
        if (k != Kind::NewSkirmer) row("amount", r.amount[i], exact.expectedAmount);
    }
    // With no openings made, dividing by 1 gives means of 0 where 0 / 0 would give NaN.
    const double n = r.done > 0 ? static_cast<double>(r.done) : 1.0;
    const StartCounts c = CountStart(a.start);
    out += "\nby skirmer                owned   points/opening (exact)   won/opening (exact)\n";
    // One index serves a.skirmers, a.start.skirmers, pointsBySkirmer and wonBySkirmer; all must be
    // as long as the catalogue.
    for (size_t i = 0; i < a.skirmers->size(); ++i) {
        const SkirmersScriptableObjects& def = (*a.skirmers)[i];
        const SimSkirmer& s = a.start.skirmers[i];
        const bool eligible = s.unlocked && s.level <= 8;
        // The expected points are split evenly over the eligible skirmers: 30 an opening among 6
        // gives each 5.000.
        const double pointsExact =
            eligible && c.eligible > 0 ? r.exact.powerPoints.expectedAmount / c.eligible : 0.0;
        // The same even split over the locked ones: 0.05 expected among 10 gives each 0.0050.
        const double wonExact = !s.unlocked && c.locked > 0 ? r.exact.newSkirmer.expected / c.locked : 0.0;
        std::string who = def.name + " (" + SkirmersScriptableObjects::RarityName(def.Rarity) + ")";
        std::string owned = s.unlocked ? "L" + std::to_string(s.level) : "-";
        // A dash means the skirmer could not receive points from this start, which a 0.000 would
        // not tell apart from bad luck.
        std::string points = eligible ? Fixed(static_cast<double>(r.pointsBySkirmer[i]) / n, 3) + " (" +
                                            Fixed(pointsExact, 3) + ")"
                                      : "-";
        std::string won = !s.unlocked ? Fixed(static_cast<double>(r.wonBySkirmer[i]) / n, 4) + " (" +
                                            Fixed(wonExact, 4) + ")"
                                      : "-";
        out += Pad(who, 26, false) + Pad(owned, 5, false) + "   " + Pad(points, 25, false) + won + "\n";
    }
    return out;
}

// Every line has the seven fields of the heading. Kinds print both a count and an amount, new
// skirmers included, so a reader of the file can treat them alike.
std::string OpeningsCsv(const Simulator::OpeningsResult& r, const SimReport::About& a) {
    std::string out = "kind,measure,mean,exact,p50,p90,p99\n";
    for (Kind k : kKindsInOrder) {
        const size_t i = static_cast<size_t>(Simulator::Index(k));
        const BoxOdds::Kind& exact = ExactOf(r.exact, k);
        auto row = [&](const char* what, const SimHistogram& h, double e) {
            out += std::string(Simulator::KindName(k)) + "," + what + "," + Fixed(h.Mean(), 6) + "," +
                   Fixed(e, 6) + "," + std::to_string(h.Percentile(0.5)) + "," +
                   std::to_string(h.Percentile(0.9)) + "," + std::to_string(h.Percentile(0.99)) + "\n";
        };
        row("count", r.count[i], exact.expected);
        row("amount", r.amount[i], ExactAmount(r.exact, k));
    }
    // One line per skirmer: mean power points and wins per opening (no percentiles).
    const double n = r.done > 0 ? static_cast<double>(r.done) : 1.0;
    const StartCounts c = CountStart(a.start);
    for (size_t i = 0; i < a.skirmers->size(); ++i) {
        const SimSkirmer& s = a.start.skirmers[i];
        const bool eligible = s.unlocked && s.level <= 8;
        const double pointsExact =
            eligible && c.eligible > 0 ? r.exact.powerPoints.expectedAmount / c.eligible : 0;
        const double wonExact = !s.unlocked && c.locked > 0 ? r.exact.newSkirmer.expected / c.locked : 0;
        const std::string& name = (*a.skirmers)[i].name;
        // The closing commas are the three empty percentile fields. Unlike the text table, this
        // prints both lines for every skirmer, with an exact value of 0 where a drop is not
        // possible from this start.
        out += "PowerPoints,points:" + name + "," + Fixed(static_cast<double>(r.pointsBySkirmer[i]) / n, 6) +
               "," + Fixed(pointsExact, 6) + ",,,\n";
        out += "NewSkirmer,won:" + name + "," + Fixed(static_cast<double>(r.wonBySkirmer[i]) / n, 6) + "," +
               Fixed(wonExact, 6) + ",,,\n";
    }
    return out;
}

// One measure of a runs report. `h` points into the RunsResult and is valid only as long as that
// is.
struct RunRow {
    const char* key;   // JSON and CSV
    const char* text;  // the table
    const SimHistogram* h;
};

// The single list of measures behind all three formats: a row added here appears in each of them.
// Only the table's wording depends on `until`; the key stays "openings" for both questions.
std::vector<RunRow> RunRows(const Simulator::RunsResult& r, bool until) {
    return {{"openings", until ? "openings needed" : "openings bought", &r.openings},
            {"collection", "skirmers owned", &r.collection},
            {"highestLevel", "highest level", &r.highestLevel},
            {"upgrades", "level-ups", &r.upgrades},
            {"coinsLeft", "coins left", &r.coinsLeft},
            {"gemsLeft", "gems left", &r.gemsLeft}};
}

// ownedAtLevel holds totals over all runs, indexed by the level itself: 250 skirmers at a level
// over 100 runs give 2.50. With no run made the mean is 0.
double MeanAtLevel(const Simulator::RunsResult& r, size_t level) {
    return r.done > 0 ? static_cast<double>(r.ownedAtLevel[level]) / r.done : 0.0;
}

// The number given for "all" is the whole catalogue, including skirmers already owned at the
// start.
std::string GoalText(const std::string& goal, size_t catalogueSize) {
    if (goal == "all") return "the whole collection (" + std::to_string(catalogueSize) + " skirmers)";
    if (goal.rfind("rarity=", 0) == 0) return "a first " + goal.substr(7) + " skirmer";
    if (goal.rfind("level=", 0) == 0) return "a skirmer at level " + goal.substr(6);
    return goal;
}

std::string RunsText(const SimReport::About& a, const SimReport::Question& q,
                     const Simulator::RunsResult& r) {
    const char* currency = a.box->PriceType == BoxScriptableObjects::PriceTypes::Gem ? "gems" : "coins";
    std::string out = "Box \"" + a.box->name + "\" (" + PriceText(*a.box) + "): ";
    if (q.until)
        out += "openings until " + GoalText(q.goal, a.skirmers->size());
    else
        out += "buying with " + SimReport::Grouped(q.budget) + " " + currency;
    // A level goal is worded as levelling up even when q.upgrade is off.
    out += ", " + std::string(q.upgrade || q.goal.rfind("level=", 0) == 0 ? "levelling up" : "no level-ups") +
           "; " + std::to_string(r.done) + " runs from " + a.startedFrom + ", seed " +
           std::to_string(a.seed) + "\n";
    if (a.stopped)
        out += "Stopped early: " + std::to_string(r.done) + " of " + std::to_string(r.asked) +
               " runs were made.\n";
    out += StartLine(a);
    // `unreached` counts runs that hit the opening limit, and the question decides what that
    // means: for a goal they gave up, for a budget they still had purchases to make.
    if (q.until) {
        out += "Reached in " + std::to_string(r.done - static_cast<int>(r.unreached)) + " of " +
               std::to_string(r.done) + " runs";
        if (r.unreached > 0) out += " (" + std::to_string(r.unreached) + " gave up at the opening limit)";
        out += ".\n";
    } else if (r.unreached > 0) {
        out += std::to_string(r.unreached) + " runs were still buying at the opening limit.\n";
    }
    out += "\n                        mean        p50        p90        p99        min        max\n";
    for (const RunRow& row : RunRows(r, q.until)) {
        const SimHistogram& h = *row.h;
        out += Pad(row.text, 18, false) + Pad(Fixed(h.Mean(), 2), 11) +
               Pad(std::to_string(h.Percentile(0.5)), 11) + Pad(std::to_string(h.Percentile(0.9)), 11) +
               Pad(std::to_string(h.Percentile(0.99)), 11) + Pad(std::to_string(h.Min()), 11) +
               Pad(std::to_string(h.Max()), 11) + "\n";
    }
    // Left out for adverts, which have no price, and when there is no sample, where a mean of 0
    // would read as a free goal. Adding 0.5 before the cast rounds to the nearest whole: a mean of
    // 3.26 at 30 each is 97.8, shown as 98.
    if (q.until && a.box->PriceType != BoxScriptableObjects::PriceTypes::VexaBox && r.openings.samples() > 0)
        out += "At " + PriceText(*a.box) + " an opening, the mean is " +
               SimReport::Grouped(static_cast<long long>(r.openings.Mean() * a.box->BoxPrice + 0.5)) + " " +
               currency + ".\n";
    out += "\nowned skirmers by level (mean per run):";
    // Levels index the array directly from 1 to 9, so it needs at least ten entries; entry 0 is
    // not read.
    for (size_t l = 1; l <= 9; ++l) out += "  " + std::to_string(l) + ": " + Fixed(MeanAtLevel(r, l), 2);
    out += "\n";
    return out;
}

}  // namespace

// Names match exactly, in lower case. An unknown name returns false and leaves `out` as it was.
bool SimReport::FormatFromName(const std::string& name, Format& out) {
    if (name == "text")
        out = Format::Text;
    else if (name == "json")
        out = Format::Json;
    else if (name == "csv")
        out = Format::Csv;
    else
        return false;
    return true;
}

std::string SimReport::Grouped(long long value) {
    // Negating the lowest long long would overflow, so 1 is added before the negation and again
    // afterwards as unsigned: -5 becomes 4, then 5.
    std::string digits =
        std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 1234567 before the 2,
        // with six left, and before the 5, with three left. The test on i keeps 123 from starting
        // with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// Text and CSV return from the switch; JSON leaves it and is built below.
std::string SimReport::Openings(Format format, const About& about, const Simulator::OpeningsResult& r) {
    switch (format) {
        case Format::Text:
            return OpeningsText(about, r);
        case Format::Csv:
            return OpeningsCsv(r, about);
        case Format::Json:
            break;
    }
    Json doc;
    doc["box"] = about.box->name;
    doc["openings"] = r.done;
    Json kinds = Json::object();
    for (Kind k : kKindsInOrder) {
        const size_t i = static_cast<size_t>(Simulator::Index(k));
        Json kind;
        kind["count"] = Measure(r.count[i], ExactOf(r.exact, k).expected);
        // ExactAmount keeps this figure equal to the CSV's, also for new skirmers, where it is the
        // number won.
        kind["amount"] = Measure(r.amount[i], ExactAmount(r.exact, k));
        kinds[Simulator::KindName(k)] = kind;
    }
    doc["kinds"] = kinds;
    return doc.dump(2) + "\n";
}

std::string SimReport::Runs(Format format, const About& about, const Question& q,
                            const Simulator::RunsResult& r) {
    switch (format) {
        case Format::Text:
            return RunsText(about, q, r);
        case Format::Csv: {
            std::string out = "measure,mean,p50,p90,p99,min,max\n";
            for (const RunRow& row : RunRows(r, q.until))
                out += std::string(row.key) + "," + Fixed(row.h->Mean(), 6) + "," +
                       std::to_string(row.h->Percentile(0.5)) + "," + std::to_string(row.h->Percentile(0.9)) +
                       "," + std::to_string(row.h->Percentile(0.99)) + "," + std::to_string(row.h->Min()) +
                       "," + std::to_string(row.h->Max()) + "\n";
            // A level has a mean only, so five commas stand for the empty percentiles, minimum and
            // maximum.
            for (size_t l = 1; l <= 9; ++l)
                out += "ownedAtLevel" + std::to_string(l) + "," + Fixed(MeanAtLevel(r, l), 6) + ",,,,,\n";
            return out;
        }
        case Format::Json:
            break;
    }
    Json doc;
    doc["box"] = about.box->name;
    doc["question"] = q.until ? "until" : "budget";
    // Only the fields of the question asked are written: a goal for "until", otherwise a budget
    // with its currency. Readers should look at "question" first.
    if (q.until) {
        doc["goal"] = q.goal;
    } else {
        doc["budget"] = q.budget;
        doc["currency"] = about.box->PriceType == BoxScriptableObjects::PriceTypes::Gem ? "Gem" : "Coin";
    }
    doc["upgrade"] = q.upgrade;
    doc["runs"] = r.done;
    if (q.until) doc["reached"] = r.done - static_cast<int>(r.unreached);
    // The keys are those of the CSV, as both come from RunRows.
    for (const RunRow& row : RunRows(r, q.until)) doc[row.key] = Spread(*row.h);
    Json levels = Json::object();
    for (size_t l = 1; l <= 9; ++l) levels[std::to_string(l)] = MeanAtLevel(r, l);
    doc["ownedAtLevel"] = levels;
    return doc.dump(2) + "\n";
}
