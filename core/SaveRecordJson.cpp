#include "core/SaveRecordJson.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Levels run from 1 to 9; any other stored level would have no row in the price table. Amounts and
// points are never negative.
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 9;
constexpr int kMostAmount = INT_MAX;

// Reads the fields of one JSON object, noting each that is missing or of the wrong type; `where`
// names the object in the notes ("" for the record itself, "SkirmersList_Data[3]." for an entry).
class FieldReader {
public:
    FieldReader(const json& object, std::string where, std::vector<std::string>& notes)
        : object_(object), where_(std::move(where)), notes_(notes) {}

    // A whole number from `lowest` to `highest`; anything else keeps `out` (noted).
    void Int(const char* key, int& out, int lowest = INT_MIN, int highest = INT_MAX) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number_integer()) {
            const std::int64_t i = Whole(*v);
            if (i >= lowest && i <= highest) {
                out = static_cast<int>(i);
                return;
            }
        }
        Wrong(key, "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest), out);
    }
    // A number held to `lowest`..`highest`: one beyond them reads as the nearer limit and one with a
    // fraction as its whole part, so a stored amount is never replaced by a starting value just for
    // being out of range (noted). Anything that is not a number keeps `out` (noted).
    void ClampedInt(const char* key, int& out, int lowest, int highest) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) {
            Wrong(key, "a number", out);
            return;
        }
        std::int64_t i = 0;
        if (v->is_number_integer()) {
            i = Whole(*v);
        } else {
            const double d = v->get<double>();
            // Outside these the limits are the answer anyway (and the conversion would be undefined).
            i = std::isnan(d) || d < INT_MIN ? std::int64_t{INT_MIN}
                : d > INT_MAX                ? std::int64_t{INT_MAX}
                                             : static_cast<std::int64_t>(std::trunc(d));
        }
        const int held = static_cast<int>(std::clamp<std::int64_t>(i, lowest, highest));
        if (held != i || !v->is_number_integer())
            notes_.push_back(where_ + key + " " + v->dump() + " is not a whole number from " +
                             std::to_string(lowest) + " to " + std::to_string(highest) + "; reading " +
                             std::to_string(held));
        out = held;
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
    // A JSON whole number as 64 bits; unsigned values above INT64_MAX read as INT64_MAX, which every
    // range here refuses or holds at its top just the same.
    static std::int64_t Whole(const json& v) {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) return INT64_MAX;
        return v.get<std::int64_t>();
    }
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
    // Written directly, key by key in declaration order (a JSON document built first costs several
    // times the store write); the name alone goes through the JSON library for its escaping. Bytes
    // that are not UTF-8 (they cannot come from the name field, but a record is never lost to them)
    // are written as U+FFFD instead of failing the write.
    std::string out;
    out.reserve(96 + r.PlayerName_Data.size() + 64 * r.SkirmersList_Data.size() +
                12 * (r.btnSettings_Data.size() + r.btnBonusShop_Data.size()));
    auto key = [&out](const char* k) {
        out += '"';
        out += k;
        out += "\":";
    };
    auto flag = [&out](bool b) { out += b ? "true" : "false"; };
    auto buttons = [&](const char* k, const std::vector<saveBtn>& list) {
        key(k);
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            out += "{\"on\":";
            flag(list[i].on);
            out += '}';
        }
        out += ']';
    };
    out += '{';
    key("PlayerName_Data");
    out += json(r.PlayerName_Data).dump(-1, ' ', false, json::error_handler_t::replace);
    out += ',';
    key("coins_Data");
    out += std::to_string(r.coins_Data);
    out += ',';
    key("gems_Data");
    out += std::to_string(r.gems_Data);
    out += ',';
    key("login_num");
    out += std::to_string(r.login_num);
    out += ',';
    key("musicOff");
    flag(r.musicOff);
    out += ',';
    key("soundsEffectOff");
    flag(r.soundsEffectOff);
    out += ',';
    key("SkirmersList_Data");
    out += '[';
    for (size_t i = 0; i < r.SkirmersList_Data.size(); ++i) {
        const saveSkirmer& s = r.SkirmersList_Data[i];
        if (i) out += ',';
        out += "{\"Power_lvl\":" + std::to_string(s.Power_lvl) + ",\"Points\":" + std::to_string(s.Points) +
               ",\"Need_points\":" + std::to_string(s.Need_points) + ",\"Unlocked\":";
        flag(s.Unlocked);
        out += '}';
    }
    out += "],";
    buttons("btnSettings_Data", r.btnSettings_Data);
    out += ',';
    buttons("btnBonusShop_Data", r.btnBonusShop_Data);
    out += '}';
    return out;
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
    fields.ClampedInt("coins_Data", r.coins_Data, 0, kMostAmount);
    fields.ClampedInt("gems_Data", r.gems_Data, 0, kMostAmount);
    fields.Int("login_num", r.login_num);
    fields.Bool("musicOff", r.musicOff);
    fields.Bool("soundsEffectOff", r.soundsEffectOff);
    r.SkirmersList_Data = ReadList(fields.Array("SkirmersList_Data"), fallback.SkirmersList_Data,
                                   "SkirmersList_Data", notes, [](FieldReader& f, saveSkirmer& s) {
                                       f.ClampedInt("Power_lvl", s.Power_lvl, kLowestLevel, kHighestLevel);
                                       f.ClampedInt("Points", s.Points, 0, kMostAmount);
                                       f.ClampedInt("Need_points", s.Need_points, 0, kMostAmount);
                                       f.Bool("Unlocked", s.Unlocked);
                                   });
    auto readBtn = [](FieldReader& f, saveBtn& b) { f.Bool("on", b.on); };
    r.btnSettings_Data = ReadList(fields.Array("btnSettings_Data"), fallback.btnSettings_Data,
                                  "btnSettings_Data", notes, readBtn);
    r.btnBonusShop_Data = ReadList(fields.Array("btnBonusShop_Data"), fallback.btnBonusShop_Data,
                                   "btnBonusShop_Data", notes, readBtn);
    return result;
}
