#include "core/SaveRecordJson.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Levels run from 1 to 9; any other stored level would have no row in the price table.
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 9;

ordered_json SkirmerJson(const saveSkirmer& s) {
    ordered_json o;
    o["Power_lvl"] = s.Power_lvl;
    o["Points"] = s.Points;
    o["Need_points"] = s.Need_points;
    o["Unlocked"] = s.Unlocked;
    return o;
}

ordered_json BtnJson(const saveBtn& b) {
    ordered_json o;
    o["on"] = b.on;
    return o;
}

// Reads the fields of one JSON object, noting each that is missing or of the wrong type; `where`
// names the object in the notes ("" for the record itself, "SkirmersList_Data[3]." for an entry).
class FieldReader {
public:
    FieldReader(const json& object, std::string where, std::vector<std::string>& notes)
        : object_(object), where_(std::move(where)), notes_(notes) {}

    void Int(const char* key, int& out, int lowest = INT_MIN, int highest = INT_MAX) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number_integer()) {
            // Unsigned values above INT64_MAX read as negative here and are refused by the range too.
            const auto i = v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX
                               ? std::int64_t{INT64_MIN}
                               : v->get<std::int64_t>();
            if (i >= lowest && i <= highest) {
                out = static_cast<int>(i);
                return;
            }
        }
        Wrong(key, "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest), out);
    }
    void Bool(const char* key, bool& out) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return;
        }
        Wrong(key, "true or false", out ? "true" : "false");
    }
    void String(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_string()) {
            out = v->get<std::string>();
            return;
        }
        Wrong(key, "a text", "\"" + out + "\"");
    }
    // The array under `key`, or null (noted) when it is missing or not an array.
    const json* Array(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_array()) {
            notes_.push_back(where_ + key + " is not a list; keeping the starting list");
            return nullptr;
        }
        return v;
    }

private:
    const json* Find(const char* key) {
        auto it = object_.find(key);
        if (it == object_.end()) {
            notes_.push_back(where_ + key + " is missing; keeping the starting value");
            return nullptr;
        }
        return &*it;
    }
    void Wrong(const char* key, const std::string& expected, int kept) {
        Wrong(key, expected, std::to_string(kept));
    }
    void Wrong(const char* key, const std::string& expected, const std::string& kept) {
        notes_.push_back(where_ + key + " is not " + expected + "; keeping the starting value " + kept);
    }

    const json& object_;
    std::string where_;
    std::vector<std::string>& notes_;
};

template <class Entry, class ReadEntry>
std::vector<Entry> ReadList(const json* array, const std::vector<Entry>& fallback, const char* key,
                            std::vector<std::string>& notes, ReadEntry readEntry) {
    if (!array) return fallback;
    std::vector<Entry> out;
    out.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        Entry e = i < fallback.size() ? fallback[i] : Entry{};
        const json& item = (*array)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "].";
        if (item.is_object()) {
            FieldReader fields(item, where, notes);
            readEntry(fields, e);
        } else {
            notes.push_back(std::string(key) + "[" + std::to_string(i) +
                            "] is not a record; keeping the starting entry");
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace

std::string SaveRecordJson::Write(const save& r) {
    ordered_json o;
    o["PlayerName_Data"] = r.PlayerName_Data;
    o["coins_Data"] = r.coins_Data;
    o["gems_Data"] = r.gems_Data;
    o["login_num"] = r.login_num;
    o["musicOff"] = r.musicOff;
    o["soundsEffectOff"] = r.soundsEffectOff;
    ordered_json skirmers = ordered_json::array();
    for (const saveSkirmer& s : r.SkirmersList_Data) skirmers.push_back(SkirmerJson(s));
    o["SkirmersList_Data"] = std::move(skirmers);
    ordered_json settings = ordered_json::array();
    for (const saveBtn& b : r.btnSettings_Data) settings.push_back(BtnJson(b));
    o["btnSettings_Data"] = std::move(settings);
    ordered_json bonuses = ordered_json::array();
    for (const saveBtn& b : r.btnBonusShop_Data) bonuses.push_back(BtnJson(b));
    o["btnBonusShop_Data"] = std::move(bonuses);
    // Bytes that are not UTF-8 (they cannot come from the name field, but a record is never lost to
    // them) are written as U+FFFD instead of failing the write.
    return o.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

SaveRecordJson::ReadResult SaveRecordJson::Read(std::string_view text, const save& fallback) {
    ReadResult result;
    result.record = fallback;
    const json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return result;
    result.readable = true;

    save& r = result.record;
    std::vector<std::string>& notes = result.notes;
    FieldReader fields(parsed, "", notes);
    fields.String("PlayerName_Data", r.PlayerName_Data);
    fields.Int("coins_Data", r.coins_Data);
    fields.Int("gems_Data", r.gems_Data);
    fields.Int("login_num", r.login_num);
    fields.Bool("musicOff", r.musicOff);
    fields.Bool("soundsEffectOff", r.soundsEffectOff);
    r.SkirmersList_Data = ReadList(fields.Array("SkirmersList_Data"), fallback.SkirmersList_Data,
                                   "SkirmersList_Data", notes, [](FieldReader& f, saveSkirmer& s) {
                                       f.Int("Power_lvl", s.Power_lvl, kLowestLevel, kHighestLevel);
                                       f.Int("Points", s.Points);
                                       f.Int("Need_points", s.Need_points);
                                       f.Bool("Unlocked", s.Unlocked);
                                   });
    auto readBtn = [](FieldReader& f, saveBtn& b) { f.Bool("on", b.on); };
    r.btnSettings_Data = ReadList(fields.Array("btnSettings_Data"), fallback.btnSettings_Data,
                                  "btnSettings_Data", notes, readBtn);
    r.btnBonusShop_Data = ReadList(fields.Array("btnBonusShop_Data"), fallback.btnBonusShop_Data,
                                   "btnBonusShop_Data", notes, readBtn);
    return result;
}
