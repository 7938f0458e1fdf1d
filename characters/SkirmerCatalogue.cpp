/*
 * Reads the skirmer definitions and the upgrade price table from two JSON texts and checks them
 * field by field. Load fetches the texts and Parse takes them directly; both go through Assemble,
 * which has ReadSkirmers and ReadCosts fill one catalogue. A bad entry does not stop the reading:
 * its faults are gathered as lines in problems, so one run can report many of them. Assemble
 * empties both tables when the result is not ok, so callers do not get half a catalogue. Shared
 * loads on first use and hands out the catalogue installed last.
 */
#include "characters/SkirmerCatalogue.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/GameLog.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace {

using Json = nlohmann::ordered_json;

// NoUnknownFields reports an entry key that is absent from this list, so a field newly read in
// ReadSkirmers must be added here too; kCostFields does the same for ReadCosts.
const char* const kSkirmerFields[] = {"name",       "offence_num",  "defence_num", "utility_num",
                                      "Rarity",     "color_rarity", "FighterType", "PortraitFace",
                                      "Background", "Skins",        "voice"};
const char* const kCostFields[] = {"price", "needPoints"};

bool NameChar(char ch) {
    // Plain ASCII ranges, so the result does not depend on the locale, and the bytes of an
    // accented UTF-8 letter are refused.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '-';
}

bool ValidName(const std::string& name) {
    // An empty name must fail here, because ReadSkirmers uses the empty text to mark an unusable
    // name.
    if (name.empty()) return false;
    for (char ch : name)
        if (!NameChar(ch)) return false;
    return true;
}

// A clip file name: name characters and dots, not starting with a dot, with no "..": it stays a plain
// file inside the sounds folder.
bool ValidClip(const std::string& clip) {
    if (clip.empty() || clip.front() == '.' || clip.find("..") != std::string::npos) return false;
    for (char ch : clip)
        if (!NameChar(ch) && ch != '.') return false;
    return true;
}

std::string Describe(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_string()) return "the text " + v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (v.is_number()) return v.dump();
    if (v.is_array()) return "a list";
    return "an object";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly "#RRGGBB", with hex digits in either case, and sets alpha to 1. "#FF8000" gives 1,
// 128/255 (about 0.502) and 0. On failure `out` is left as it was.
bool ParseColor(const std::string& text, vx::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[static_cast<size_t>(1 + 2 * i)]);
        const int lo = HexDigit(text[static_cast<size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = vx::Color{channels[0], channels[1], channels[2], 1};
    return true;
}

// Reads the fields of one entry, collecting problems under "file:entry.field".
class EntryReader {
public:
    // Keeps references to the entry and the problem list, so both must outlive the reader.
    EntryReader(const Json& entry, std::string prefix, std::vector<std::string>& problems)
        : entry_(entry), prefix_(std::move(prefix)), problems_(problems) {}

    void Problem(const std::string& field, const std::string& what) {
        problems_.push_back(prefix_ + "." + field + ": " + what);
    }

    // Both bounds are inclusive, and `out` keeps its former value on a problem. A number written
    // as 20.0 is a float to the JSON library and is refused.
    void Int(const char* field, int lo, int hi, int& out) {
        const Json* v = Field(field);
        if (!v) return;
        if (!v->is_number_integer()) {
            Problem(field, "must be a whole number, not " + Describe(*v));
            return;
        }
        // A value above LLONG_MAX would turn negative in the conversion. Held at LLONG_MAX it
        // exceeds any int `hi`, and the message still prints the number that was read.
        const bool tooBig = v->is_number_unsigned() && v->get<unsigned long long>() > LLONG_MAX;
        const long long value = tooBig ? LLONG_MAX : v->get<long long>();
        if (value < lo || value > hi) {
            Problem(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                               v->dump());
            return;
        }
        out = static_cast<int>(value);
    }

    // True only when `out` was set, so that callers go on to check only a text that was read; a
    // missing or wrong one is already reported.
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

    // A list of texts; false (with a problem) when it is missing, not a list or holds anything else.
    bool Strings(const char* field, std::vector<std::string>& out) {
        const Json* v = Field(field);
        if (!v) return false;
        if (!v->is_array()) {
            Problem(field, "must be a list of texts, not " + Describe(*v));
            return false;
        }
        // Collected aside and moved over at the end, so a bad element halfway leaves `out`
        // untouched.
        std::vector<std::string> read;
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            if (!e.is_string()) {
                Problem(std::string(field) + "[" + std::to_string(i) + "]",
                        "must be a text, not " + Describe(e));
                return false;
            }
            read.push_back(e.get<std::string>());
        }
        out = std::move(read);
        return true;
    }

    template <size_t N>
    void NoUnknownFields(const char* const (&known)[N]) {
        for (auto it = entry_.begin(); it != entry_.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) Problem(it.key(), "is not a field the game knows (misspelt?)");
        }
    }

private:
    // Reports the missing field itself, so callers just return on null; this makes each field they
    // ask for compulsory.
    const Json* Field(const char* field) {
        auto it = entry_.find(field);
        if (it == entry_.end()) {
            Problem(field, "is missing");
            return nullptr;
        }
        return &*it;
    }

    const Json& entry_;
    std::string prefix_;
    std::vector<std::string>& problems_;
};

// The top-level list `listKey` of a file's text, or null with a problem.
std::optional<Json> TopList(std::string_view text, const std::string& file, const char* listKey,
                            std::vector<std::string>& problems) {
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        problems.push_back(file + ": is not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
    // The contains test comes before doc[listKey], which on a non-const object would insert a null
    // entry for an absent key.
    if (!doc.is_object() || !doc.contains(listKey)) {
        problems.push_back(file + ": must be an object with the list \"" + listKey + "\"");
        return std::nullopt;
    }
    if (!doc[listKey].is_array()) {
        problems.push_back(file + ":" + listKey + ": must be a list, not " + Describe(doc[listKey]));
        return std::nullopt;
    }
    return doc[listKey];
}

void ReadSkirmers(std::string_view text, const SkirmerCatalogue::AssetCheck& exists, SkirmerCatalogue& out) {
    const std::string file = SkirmerCatalogue::kSkirmersPath;
    std::vector<std::string>& problems = out.problems;
    std::optional<Json> list = TopList(text, file, "skirmers", problems);
    if (!list) return;
    if (list->empty())
        problems.push_back(file + ":skirmers: needs at least one skirmer (entry 0 is the starter)");
    std::vector<std::string> names;  // by position, "" when unusable
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string position = "skirmers[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            problems.push_back(file + ":" + position + ": must be an object, not " + Describe(entry));
            // Holds the entry's place, so that later duplicate messages still quote the right
            // index.
            names.emplace_back();
            continue;
        }
        // The entry is named after the skirmer when its name is usable and its own.
        std::string label = position;
        std::string nameProblem;
        auto nameIt = entry.find("name");
        if (nameIt != entry.end() && nameIt->is_string()) {
            const std::string name = nameIt->get<std::string>();
            if (!ValidName(name)) {
                nameProblem =
                    "must be letters, digits, '_' or '-' (it is a translation key), not " + Describe(*nameIt);
            } else {
                // Compares with the usable names before it. If entries 0 and 2 are both pip, entry
                // 2 keeps the label skirmers[2] and is reported as repeating skirmers[0]; its own
                // place in names stays empty, so a third pip is also traced to skirmers[0].
                for (size_t j = 0; j < names.size() && nameProblem.empty(); ++j)
                    if (names[j] == name)
                        nameProblem =
                            "\"" + name + "\" is already the name of skirmers[" + std::to_string(j) + "]";
                if (nameProblem.empty()) label = name;
            }
        }
        EntryReader r(entry, file + ":" + label, problems);
        SkirmersScriptableObjects d;
        // String reports a missing or non-text name itself, and nameProblem is set only for a
        // text, so these checks give a name at most one problem.
        if (r.String("name", d.name) && !nameProblem.empty()) r.Problem("name", nameProblem);
        names.push_back(nameProblem.empty() ? d.name : std::string());
        r.Int("offence_num", 0, SkirmerCatalogue::kMaxRating, d.offence_num);
        r.Int("defence_num", 0, SkirmerCatalogue::kMaxRating, d.defence_num);
        r.Int("utility_num", 0, SkirmerCatalogue::kMaxRating, d.utility_num);
        std::string text2;
        if (r.String("Rarity", text2) && !SkirmersScriptableObjects::RarityFromName(text2, d.Rarity))
            r.Problem("Rarity",
                      "\"" + text2 +
                          "\" is not a rarity (Common, Rare, SuperRare, Epic, Mythic, Legendary, Chromatic)");
        if (r.String("color_rarity", text2) && !ParseColor(text2, d.color_rarity))
            r.Problem("color_rarity", "must be a colour \"#RRGGBB\", not \"" + text2 + "\"");
        if (r.String("FighterType", text2) &&
            !SkirmersScriptableObjects::FighterTypeFromName(text2, d.FighterType))
            r.Problem(
                "FighterType",
                "\"" + text2 + "\" is not a fighter type (Support, DamageDealer, Hybrid, Tank, Assassin)");

        // The name is checked before it becomes part of a path, and an empty `exists` skips the
        // lookup.
        auto sprite = [&](const std::string& field, const std::string& name) {
            if (!ValidName(name)) {
                r.Problem(field, "must be a sprite name (letters, digits, '_' or '-'), not \"" + name + "\"");
            } else if (exists && !exists("sprites/" + name + ".svg")) {
                r.Problem(field, "the sprite sprites/" + name + ".svg does not exist");
            }
        };
        if (r.String("PortraitFace", d.PortraitFace)) sprite("PortraitFace", d.PortraitFace);
        if (r.String("Background", d.Background)) sprite("Background", d.Background);
        if (r.Strings("Skins", d.Skins)) {
            if (d.Skins.empty()) r.Problem("Skins", "needs at least one skin (the body picture)");
            for (size_t k = 0; k < d.Skins.size(); ++k)
                sprite("Skins[" + std::to_string(k) + "]", d.Skins[k]);
        }
        // An empty voice list is accepted, unlike an empty Skins list: the info panel then plays
        // nothing.
        if (r.Strings("voice", d.voice)) {
            for (size_t k = 0; k < d.voice.size(); ++k) {
                const std::string field = "voice[" + std::to_string(k) + "]";
                if (!ValidClip(d.voice[k]))
                    r.Problem(field,
                              "must be a sound file name such as \"pip_1.ogg\", not \"" + d.voice[k] + "\"");
                else if (exists && !exists("sounds/" + d.voice[k]))
                    r.Problem(field, "the sound sounds/" + d.voice[k] + " does not exist");
            }
        }
        r.NoUnknownFields(kSkirmerFields);
        // An entry with problems is still added; Assemble discards the tables when the catalogue
        // is not ok.
        out.skirmers.push_back(std::move(d));
    }
}

void ReadCosts(std::string_view text, SkirmerCatalogue& out) {
    const std::string file = SkirmerCatalogue::kCostsPath;
    std::vector<std::string>& problems = out.problems;
    std::optional<Json> list = TopList(text, file, "upgradeCost_List", problems);
    if (!list) return;
    if (list->size() < static_cast<size_t>(SkirmerCatalogue::kMinCostRows))
        problems.push_back(file + ":upgradeCost_List: needs at least " +
                           std::to_string(SkirmerCatalogue::kMinCostRows) + " rows (levels 0 to 9), has " +
                           std::to_string(list->size()));
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string label = "upgradeCost_List[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            problems.push_back(file + ":" + label + ": must be an object, not " + Describe(entry));
            // A placeholder keeps later rows at their own level, as a row's index is the level it
            // prices.
            out.upgradeCosts.emplace_back();
            continue;
        }
        EntryReader r(entry, file + ":" + label, problems);
        UpgradeCost row;
        r.Int("price", 0, INT_MAX, row.price);
        r.Int("needPoints", 0, INT_MAX, row.needPoints);
        // Skirmer records start at level 1 with Need_points 20, and the upgrade from level 1
        // charges row 1, so the two have to agree. The type test avoids a second report when Int
        // has already refused a non-integer.
        if (i == 1 && entry.contains("needPoints") && entry["needPoints"].is_number_integer() &&
            row.needPoints != SkirmerCatalogue::kStartingNeed)
            r.Problem("needPoints", "must be " + std::to_string(SkirmerCatalogue::kStartingNeed) +
                                        " (every skirmer starts needing 20 power points), not " +
                                        entry["needPoints"].dump());
        r.NoUnknownFields(kCostFields);
        out.upgradeCosts.push_back(row);
    }
}

std::vector<std::unique_ptr<SkirmerCatalogue>>& Installed() {
    // Owning pointers keep each catalogue at its address while the vector grows, so references
    // handed out earlier, and the definitions that Skirmer records point to, stay valid.
    static std::vector<std::unique_ptr<SkirmerCatalogue>> catalogues;
    return catalogues;
}

}  // namespace

// Exact, case-sensitive match; null when there is none. The pointer aims into `skirmers` and is
// good only while that vector is unchanged.
const SkirmersScriptableObjects* SkirmerCatalogue::Find(std::string_view name) const {
    for (const SkirmersScriptableObjects& d : skirmers)
        if (d.name == name) return &d;
    return nullptr;
}

namespace {

// Reads what exists of the two files; a file that is not there is a problem of its own.
SkirmerCatalogue Assemble(std::optional<std::string_view> skirmersText,
                          std::optional<std::string_view> costsText,
                          const SkirmerCatalogue::AssetCheck& exists) {
    SkirmerCatalogue c;
    if (skirmersText)
        ReadSkirmers(*skirmersText, exists, c);
    else
        c.problems.push_back(std::string(SkirmerCatalogue::kSkirmersPath) + ": is missing");
    if (costsText)
        ReadCosts(*costsText, c);
    else
        c.problems.push_back(std::string(SkirmerCatalogue::kCostsPath) + ": is missing");
    // The two tables are dropped together, so good skirmers are not used with a faulty price table
    // or the reverse; problems stays for the caller to report.
    if (!c.ok()) {
        c.skirmers.clear();
        c.upgradeCosts.clear();
    }
    return c;
}

}  // namespace

SkirmerCatalogue SkirmerCatalogue::Parse(std::string_view skirmersText, std::string_view costsText,
                                         const AssetCheck& assetExists) {
    // Both texts count as present here, even empty ones, which then fail as JSON; a missing file
    // is reported only through Load.
    return Assemble(skirmersText, costsText, assetExists);
}

SkirmerCatalogue SkirmerCatalogue::Load(const vx::Resources& resources, bool checkAssets) {
    const std::optional<std::string> skirmersText = resources.LoadText(kSkirmersPath);
    const std::optional<std::string> costsText = resources.LoadText(kCostsPath);
    AssetCheck exists;
    if (checkAssets) {
        const std::filesystem::path root = resources.ContentRoot();
        // Used only during this call, so `resources` can be held by reference. With a content
        // folder the check looks on disk; without one it tries to load the asset.
        exists = [&resources, root](const std::string& path) {
            if (!root.empty()) {
                std::error_code ec;
                return std::filesystem::is_regular_file(root / path, ec);
            }
            return resources.LoadText(path).has_value();
        };
    }
    // Takes its argument by reference: the views point into the two texts above, which live until
    // Assemble returns.
    auto view = [](const std::optional<std::string>& t) {
        return t ? std::optional<std::string_view>(*t) : std::nullopt;
    };
    return Assemble(view(skirmersText), view(costsText), exists);
}

const SkirmerCatalogue& SkirmerCatalogue::Shared() {
    std::vector<std::unique_ptr<SkirmerCatalogue>>& all = Installed();
    // The last one installed wins. A catalogue with problems is installed as well, so a failed
    // load is logged once and not tried again on the next call.
    if (!all.empty()) return *all.back();
    const vx::Resources* resources = vx::Svc().resources;
    SkirmerCatalogue c;
    if (resources) {
        c = Load(*resources);
    } else {
        c.problems.push_back("no content to read the skirmers from");
    }
    for (const std::string& p : c.problems) GameLogError("skirmer catalogue: " + p);
    return Install(std::move(c));
}

const SkirmerCatalogue& SkirmerCatalogue::Install(SkirmerCatalogue catalogue) {
    Installed().push_back(std::make_unique<SkirmerCatalogue>(std::move(catalogue)));
    return *Installed().back();
}
