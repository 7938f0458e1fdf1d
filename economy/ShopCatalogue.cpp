#include "economy/ShopCatalogue.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/services/Resources.h"
#include "platform/services/UrlOpener.h"

namespace {

using Json = nlohmann::ordered_json;

// Collects the problems of one file.
struct Report {
    const std::string& file;
    std::vector<std::string>& problems;
    size_t before;
    Report(const std::string& f, std::vector<std::string>& p) : file(f), problems(p), before(p.size()) {}
    void Add(const std::string& where, const std::string& what) {
        problems.push_back(where.empty() ? file + ": " + what : file + ":" + where + ": " + what);
    }
    bool clean() const { return problems.size() == before; }
};

// A value as it stands in the file, shortened for a problem line.
std::string Shown(const Json& v) {
    std::string s = v.dump(-1, ' ', true);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Reads a whole number in [lowest, INT32_MAX]; false (with a problem line) otherwise.
bool ReadInt(const Json& entry, const char* field, const std::string& where, int lowest, int& out,
             Report& report) {
    const std::string at = where + "." + field;
    const std::string range = "must be a whole number from " + std::to_string(lowest) + " to 2147483647";
    auto it = entry.find(field);
    if (it == entry.end()) {
        report.Add(at, "is missing (" + range + ")");
        return false;
    }
    if (!it->is_number_integer()) {
        report.Add(at, range + ", not " + Shown(*it));
        return false;
    }
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(kMost)
                                               : it->get<int64_t>() >= lowest && it->get<int64_t>() <= kMost;
    if (!fits || it->get<int64_t>() < lowest) {
        report.Add(at, range + ", not " + Shown(*it));
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

bool ReadBool(const Json& entry, const char* field, const std::string& where, bool& out, Report& report) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;  // optional: keeps the default
    if (!it->is_boolean()) {
        report.Add(where + "." + field, "must be true or false, not " + Shown(*it));
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadName(const Json& entry, const std::string& where, std::set<std::string>& seen, std::string& out,
              Report& report) {
    auto it = entry.find("name");
    if (it == entry.end()) {
        report.Add(where + ".name", "is missing");
        return false;
    }
    if (!it->is_string() || !IsIdentifier(it->get<std::string>())) {
        report.Add(where + ".name", "must be 1 to 64 letters, digits or _, not " + Shown(*it));
        return false;
    }
    out = it->get<std::string>();
    if (!seen.insert(out).second) {
        report.Add(where + ".name", "\"" + out + "\" is already the name of an earlier entry");
        return false;
    }
    return true;
}

bool ReadLink(const Json& entry, const char* field, const std::string& where, bool required, std::string& out,
              Report& report) {
    auto it = entry.find(field);
    if (it == entry.end()) {
        if (required) report.Add(where + "." + field, "is missing (an http or https link)");
        return !required;
    }
    if (!required && *it == "") return true;  // an unused regional link may be left empty
    if (!it->is_string() || !vx::IsOpenableUrl(it->get<std::string>())) {
        report.Add(where + "." + field, "must be an http or https link without spaces, not " + Shown(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

void UnknownFields(const Json& entry, std::initializer_list<const char*> known, const std::string& where,
                   Report& report) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) report.Add(where + "." + it.key(), "is not a field of this file (a misspelling?)");
    }
}

// Parses `text` and finds the array `listName`; null with a problem line when that fails.
const Json* ListOf(const Json& root, const char* listName, Report& report) {
    if (!root.is_object()) {
        report.Add(listName, std::string("the file must be an object {\"") + listName + "\": [...]}");
        return nullptr;
    }
    auto it = root.find(listName);
    if (it == root.end() || !it->is_array()) {
        report.Add(listName, "must be a list of entries");
        return nullptr;
    }
    for (auto k = root.begin(); k != root.end(); ++k)
        if (k.key() != listName) report.Add(k.key(), "is not a field of this file (a misspelling?)");
    if (it->empty()) report.Add(listName, "is empty");
    return &*it;
}

bool ParseJson(std::string_view text, Json& out, Report& report) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        report.Add("", "not valid JSON (near byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception& e) {  // a number too large for any type, say
        report.Add("", std::string("not valid JSON (") + e.what() + ")");
    }
    return false;
}

}  // namespace

bool ShopCatalogue::ParseOffers(std::string_view text, const std::string& file,
                                std::vector<shopElement_Scriptableobj>& out,
                                std::vector<std::string>& problems) {
    Report report(file, problems);
    Json root;
    if (!ParseJson(text, root, report)) return false;
    const Json* list = ListOf(root, "offers", report);
    if (!list) return false;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = "offers[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            report.Add(where, "must be an object");
            continue;
        }
        const size_t had = problems.size();
        shopElement_Scriptableobj offer;
        ReadName(e, where, seen, offer.name, report);
        ReadBool(e, "advert", where, offer.advert, report);
        ReadInt(e, "get", where, 1, offer.get, report);
        if (!offer.advert || e.contains("give")) ReadInt(e, "give", where, 0, offer.give, report);
        auto cost = e.find("costType");
        if (cost == e.end()) {
            report.Add(where + ".costType", "is missing (\"gem\" or \"coin\": the currency received)");
        } else if (*cost == "gem") {
            offer.costType = cost_Type::gem;
        } else if (*cost == "coin") {
            offer.costType = cost_Type::coin;
        } else {
            report.Add(where + ".costType",
                       "must be \"gem\" or \"coin\" (the currency received), not " + Shown(*cost));
        }
        UnknownFields(e, {"name", "give", "get", "costType", "advert"}, where, report);
        if (problems.size() == had) out.push_back(offer);
    }
    return report.clean();
}

bool ShopCatalogue::ParseBonuses(std::string_view text, const std::string& file,
                                 std::vector<BonusDefinition>& out, std::vector<std::string>& problems) {
    Report report(file, problems);
    Json root;
    if (!ParseJson(text, root, report)) return false;
    const Json* list = ListOf(root, "bonuses", report);
    if (!list) return false;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = "bonuses[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            report.Add(where, "must be an object");
            continue;
        }
        const size_t had = problems.size();
        BonusDefinition b;
        ReadName(e, where, seen, b.name, report);
        ReadBool(e, "youtube", where, b.youtube, report);
        ReadLink(e, "url", where, true, b.url, report);
        ReadLink(e, "url_rus", where, b.youtube, b.url_rus, report);
        ReadLink(e, "url_eng", where, b.youtube, b.url_eng, report);
        ReadInt(e, "gem_value", where, 0, b.gem_value, report);
        UnknownFields(e, {"name", "youtube", "url", "url_rus", "url_eng", "gem_value"}, where, report);
        if (problems.size() == had) out.push_back(b);
    }
    return report.clean();
}

bool ShopCatalogue::Load(const vx::Resources& resources, std::vector<shopElement_Scriptableobj>& offers,
                         std::vector<BonusDefinition>& bonuses, std::vector<std::string>& problems) {
    bool ok = true;
    if (auto text = resources.LoadText(kOffersPath)) {
        ok = ParseOffers(*text, kOffersPath, offers, problems) && ok;
    } else {
        problems.push_back(std::string(kOffersPath) + ": the file is missing or cannot be read");
        ok = false;
    }
    if (auto text = resources.LoadText(kBonusesPath)) {
        ok = ParseBonuses(*text, kBonusesPath, bonuses, problems) && ok;
    } else {
        problems.push_back(std::string(kBonusesPath) + ": the file is missing or cannot be read");
        ok = false;
    }
    return ok;
}
