/*
 * Turns the JSON list of box definitions into checked structures and keeps the catalogue that the
 * game shares. Reading goes on past a fault, so that one pass reports as many problems as it can,
 * each with its file, entry and field. A catalogue that leaves Parse or Load with problems has no
 * boxes, so callers get all of the definitions or none. The shared catalogue is loaded on first
 * request and stays in memory when another is installed over it.
 */
#include "boxes/BoxCatalogue.h"

#include <climits>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "core/GameLog.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace {

using Json = nlohmann::ordered_json;

// Every field that ReadEntry reads must be listed here too, or a correct file is reported as
// having an unknown field. A field listed here but not read would be accepted in silence.
const char* const kKnownFields[] = {"name",
                                    "BoxPrice",
                                    "PriceType",
                                    "Icon",
                                    "coinChance",
                                    "CoinMax_num",
                                    "CoinChance_values",
                                    "PowerPointChance",
                                    "PowerPointMax_num",
                                    "PowerPointChance_values",
                                    "GemChance",
                                    "GemMax_num",
                                    "GemChance_values",
                                    "NewSkirmerChance",
                                    "NewSkirmerMax_num"};

// The ranges are spelled out, so the locale has no say and accented letters are refused.
bool ValidName(const std::string& name) {
    if (name.empty()) return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

// A JSON integer as a 64-bit value (huge unsigned ones held at the top, still out of any range).
bool WholeNumber(const Json& v, long long& out) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. Unsigned is
    // tested first, because is_number_integer is true for both and a direct read of a huge value
    // would wrap to a negative number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        out = u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
        return true;
    }
    // A number written with a fraction or an exponent is a float to the parser, so 5.0 is refused
    // although its value is whole.
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return true;
}

// Reads the fields of one entry, collecting problems under "file:entry.field".
class EntryReader {
public:
    // The entry and the problem list are held by reference and must outlive the reader; the prefix
    // is its own copy.
    EntryReader(const Json& entry, std::string prefix, std::vector<std::string>& problems)
        : entry_(entry), prefix_(std::move(prefix)), problems_(problems) {}

    void Problem(const std::string& field, const std::string& what) {
        problems_.push_back(prefix_ + "." + field + ": " + what);
    }

    // A whole number in [lo, hi]; `out` is left as it is when the field is wrong.
    void Int(const char* field, int lo, int hi, int& out) {
        const Json* v = Field(field);
        if (!v) return;
        long long value = 0;
        if (!WholeNumber(*v, value)) {
            Problem(field, "must be a whole number, not " + Describe(*v));
            return;
        }
        // Compared at 64 bits, before the cast to int, so a value such as 4294967297 is refused
        // instead of turning into 1. The message prints the JSON value itself, which also shows a
        // huge number as it was written.
        if (value < lo || value > hi) {
            Problem(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                               v->dump());
            return;
        }
        out = static_cast<int>(value);
    }

    // Reads a pair [lowest, highest], both ends within `minimum` to INT_MAX. Equal ends are
    // allowed, so [5, 5] passes, while [9, 5] is reported. The first fault ends the check of this
    // field.
    void Range(const char* field, int minimum, std::array<int, 2>& out) {
        const Json* v = Field(field);
        if (!v) return;
        if (!v->is_array() || v->size() != 2) {
            Problem(field, "must be [lowest, highest] (two whole numbers), not " + Describe(*v));
            return;
        }
        // Filled first and copied to `out` at the end, so a pair with one bad half leaves the
        // definition's values as they were.
        std::array<int, 2> read{};
        for (size_t i = 0; i < 2; ++i) {
            const Json& e = (*v)[i];
            long long value = 0;
            if (!WholeNumber(e, value) || value < minimum || value > INT_MAX) {
                Problem(field, std::string(i == 0 ? "the lowest" : "the highest") +
                                   " must be a whole number from " + std::to_string(minimum) + " to " +
                                   std::to_string(INT_MAX) + ", not " + Describe(e));
                return;
            }
            read[i] = static_cast<int>(value);
        }
        if (read[0] > read[1]) {
            Problem(field, "the lowest (" + std::to_string(read[0]) + ") is above the highest (" +
                               std::to_string(read[1]) + ")");
            return;
        }
        out = read;
    }

    // True means that the field was there and was a text, possibly an empty one; callers test the
    // contents themselves.
    bool String(const char* field, std::string& out) {
        const Json* v = Field(field);
        if (!v) return false;
        if (!v->is_string()) {
            Problem(field, "must be a text, not " + Describe(*v));
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

private:
    // Looks a field up and reports it when absent, which makes every field read through this class
    // mandatory. The pointer leads into the entry and is not a copy.
    const Json* Field(const char* field) {
        auto it = entry_.find(field);
        if (it == entry_.end()) {
            Problem(field, "is missing");
            return nullptr;
        }
        return &*it;
    }
    static std::string Describe(const Json& v) {
        // With the replace handler, bytes that are not valid UTF-8 are shown as a substitute
        // character; the default handler would throw while the message is being built.
        std::string shown = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Keeps a message to one readable line: 40 bytes are shown whole, while 41 become the
        // first 37 and three dots, 40 again.
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        return std::string(v.type_name()) + " " + shown;
    }

    const Json& entry_;
    std::string prefix_;
    std::vector<std::string>& problems_;
};

// Returns a definition even for a faulty entry, with defaults where a field could not be read; the
// problems added to the list are what mark it as unusable. `names` carries the valid names seen so
// far from one entry to the next.
BoxScriptableObjects ReadEntry(const Json& entry, const std::string& file, size_t index,
                               std::set<std::string>& names, std::vector<std::string>& problems) {
    BoxScriptableObjects def;
    std::string label = "boxes[" + std::to_string(index) + "]";
    // Has to return before the lookups and the loop over keys below, which need an object.
    if (!entry.is_object()) {
        problems.push_back(file + ":" + label + ": must be an object of box fields");
        return def;
    }
    // The name first, so that the other lines can say which box they are about.
    auto nameIt = entry.find("name");
    // A missing or invalid name keeps the position as label: the third entry is then reported as
    // boxes[2], counted from zero.
    if (nameIt != entry.end() && nameIt->is_string() && ValidName(nameIt->get<std::string>()))
        label = nameIt->get<std::string>();
    EntryReader r(entry, file + ":" + label, problems);

    if (r.String("name", def.name)) {
        if (!ValidName(def.name))
            r.Problem("name", "must be letters, digits, '_' or '-' (it names the box's button), not \"" +
                                  def.name + "\"");
        else if (!names.insert(def.name).second)
            r.Problem("name", "\"" + def.name + "\" is used by an earlier box");
    }
    r.Int("BoxPrice", 0, INT_MAX, def.BoxPrice);
    std::string priceType;
    if (r.String("PriceType", priceType) &&
        !BoxScriptableObjects::PriceTypeFromName(priceType, def.PriceType))
        r.Problem("PriceType", "must be \"Coin\", \"Gem\" or \"VexaBox\", not \"" + priceType + "\"");
    if (r.String("Icon", def.Icon) && def.Icon.empty()) r.Problem("Icon", "must name a sprite");

    r.Int("coinChance", 0, 100, def.coinChance);
    r.Int("CoinMax_num", 0, BoxCatalogue::kMaxAttempts, def.CoinMax_num);
    // Coins are at least 1 when they drop, whereas the ranges of power points and gems may begin
    // at 0.
    r.Range("CoinChance_values", 1, def.CoinChance_values);
    r.Int("PowerPointChance", 0, 100, def.PowerPointChance);
    r.Int("PowerPointMax_num", 0, BoxCatalogue::kMaxAttempts, def.PowerPointMax_num);
    r.Range("PowerPointChance_values", 0, def.PowerPointChance_values);
    r.Int("GemChance", 0, 100, def.GemChance);
    r.Int("GemMax_num", 0, BoxCatalogue::kMaxAttempts, def.GemMax_num);
    r.Range("GemChance_values", 0, def.GemChance_values);
    r.Int("NewSkirmerChance", 0, 100, def.NewSkirmerChance);
    r.Int("NewSkirmerMax_num", 0, BoxCatalogue::kMaxAttempts, def.NewSkirmerMax_num);

    // Without this pass a misspelt field would show up only as the correct one missing, with no
    // hint at the cause.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (const char* f : kKnownFields) known = known || it.key() == f;
        if (!known) r.Problem(it.key(), "is not a field of a box (a misspelt name?)");
    }
    return def;
}

}  // namespace

// Compares exactly, case included, and returns null for an unknown name. The pointer leads into
// `boxes`, so it is good for as long as that vector is unchanged.
const BoxScriptableObjects* BoxCatalogue::Find(std::string_view name) const {
    for (const BoxScriptableObjects& def : boxes)
        if (def.name == name) return &def;
    return nullptr;
}

namespace {

// Reads a definitions file, keeping the entries read even when some are faulty (so that later checks
// can name their problems too).
BoxCatalogue ParseAll(std::string_view text, const std::string& fileName) {
    BoxCatalogue out;
    // The last argument turns exceptions off: a fault gives a discarded value, which carries no
    // position.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        std::string where;
        try {
            Json unused = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            where = " (at byte " + std::to_string(e.byte) + ")";
        } catch (const std::exception&) {
        }
        out.problems.push_back(fileName + ": is not valid JSON" + where);
        return out;
    }
    auto list = doc.is_object() ? doc.find("boxes") : doc.end();
    // The order of the tests matters: the list may be looked into only once it is known to exist.
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        out.problems.push_back(fileName + ":boxes: must be a list of boxes: {\"boxes\": [...]}");
        return out;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i)
        out.boxes.push_back(ReadEntry((*list)[i], fileName, i, names, out.problems));
    // Runs after the entries, so problems inside boxes are listed ahead of unknown keys beside the
    // list.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "boxes") out.problems.push_back(fileName + ":" + it.key() + ": is not known here");
    return out;
}

}  // namespace

BoxCatalogue BoxCatalogue::Parse(std::string_view text, const std::string& fileName) {
    BoxCatalogue out = ParseAll(text, fileName);
    if (!out.problems.empty()) out.boxes.clear();
    return out;
}

// Uses ParseAll rather than Parse, because Parse would already have dropped the boxes after a
// fault and their sprites would go unchecked.
BoxCatalogue BoxCatalogue::Load(const vx::Resources& resources, bool checkSprites) {
    std::optional<std::string> text = resources.LoadText(kPath);
    if (!text) {
        BoxCatalogue out;
        out.problems.push_back(std::string(kPath) + ": cannot be read (is the content folder complete?)");
        return out;
    }
    BoxCatalogue out = ParseAll(*text, kPath);
    if (checkSprites) {
        // An entry with no name or no icon is skipped, since that was reported while reading. The
        // sprite's text is loaded merely to learn whether the file is there.
        for (const BoxScriptableObjects& def : out.boxes)
            if (!def.name.empty() && !def.Icon.empty() && !resources.LoadText("sprites/" + def.Icon + ".svg"))
                out.problems.push_back(std::string(kPath) + ":" + def.name + ".Icon: no sprite \"" +
                                       def.Icon + "\" (sprites/" + def.Icon + ".svg)");
    }
    if (!out.problems.empty()) out.boxes.clear();
    return out;
}

namespace {

// Every catalogue ever installed, the last one current; a deque never moves its elements.
std::deque<BoxCatalogue>& Installed() {
    // Created on first use, so it is ready whenever the first caller comes.
    static std::deque<BoxCatalogue> all;
    return all;
}

}  // namespace

// Takes the catalogue over and makes it current. References and box pointers handed out from
// earlier catalogues remain valid, so objects built from an old definition can go on using it.
const BoxCatalogue& BoxCatalogue::Install(BoxCatalogue catalogue) {
    Installed().push_back(std::move(catalogue));
    return Installed().back();
}

// Only the first call can load, and only when nothing was installed before it. The resources
// service must be in place by then: a result without boxes is installed like any other and
// returned by later calls until another Install.
const BoxCatalogue& BoxCatalogue::Shared() {
    if (!Installed().empty()) return Installed().back();
    vx::Resources* resources = vx::Svc().resources;
    if (!resources) {
        BoxCatalogue none;
        none.problems.push_back(std::string(kPath) + ": no resources are installed");
        GameLogError(none.problems.back());
        return Install(std::move(none));
    }
    BoxCatalogue loaded = Load(*resources);
    // Logged at load time, so a faulty file is reported once and not at every request.
    for (const std::string& line : loaded.problems) GameLogError(line);
    return Install(std::move(loaded));
}
