/*
 * Turns an unfinished box opening into a line of JSON and back, and decides whether a stored one
 * can still be resumed. Reading takes two stages: FromJson judges the text on its own (types,
 * ranges, counters that agree with each other), then Fits judges the resulting record against the
 * drop kinds and the player's collection. Fits leans on what FromJson has established, so it
 * belongs after it. Both stop at the first problem, describe it in `error` and return false.
 */
#include "boxes/BoxOpeningRecord.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "boxes/DropKinds.h"
#include "characters/Skirmer.h"

namespace {

using Json = nlohmann::ordered_json;

// A JSON whole number that fits 32 bits (huge unsigned ones included in the check).
bool FitsInt(const Json& v) {
    // Unsigned values need their own branch: read as a signed 64-bit number, 18446744073709551615
    // would wrap to -1 and pass the range check below.
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT32_MAX;
    return v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX;
}

// Reads a required whole number. A value written as 3.0 parses as floating point and is refused;
// on failure `out` keeps its value.
bool ReadInt(const Json& doc, const char* field, int& out, std::string& error) {
    auto it = doc.find(field);
    if (it == doc.end() || !FitsInt(*it)) {
        error = std::string(field) + " is missing or not a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

std::string BoxOpeningRecord::ToJson() const {
    // Starts as an explicit array so that an opening with no reveals yet is written as [] and not
    // null, which FromJson would refuse.
    Json reveals_ = Json::array();
    for (const BoxReveal::Reveal& r : reveals)
        reveals_.push_back(
            {{"kind", BoxRoll::DropName(r.shown)}, {"amount", r.amount}, {"skirmer", r.skirmer}});
    Json doc = {{"box", box},
                {"list", list},
                {"itemsCount", itemsCount},
                {"bonusCount", bonusCount},
                {"num", num},
                {"drop_count", drop_count},
                {"eligible", eligible},
                {"reveals", reveals_}};
    // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the
    // default handler would throw and the record would not be written.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool BoxOpeningRecord::FromJson(std::string_view text, BoxOpeningRecord& out, std::string& error) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled locally and moved to `out` only at the end, so a refused text leaves the caller's
    // record as it was.
    BoxOpeningRecord r;
    auto box = doc.find("box");
    if (box == doc.end() || !box->is_string() || box->get<std::string>().empty()) {
        error = "box is missing";
        return false;
    }
    r.box = box->get<std::string>();
    auto list = doc.find("list");
    if (list == doc.end() || !list->is_array() || list->empty()) {
        error = "list is missing or empty";
        return false;
    }
    for (const Json& e : *list) {
        if (!e.is_string()) {
            error = "list holds something that is not a drop name";
            return false;
        }
        r.list.push_back(e.get<std::string>());
    }
    if (!ReadInt(doc, "itemsCount", r.itemsCount, error) ||
        !ReadInt(doc, "bonusCount", r.bonusCount, error) || !ReadInt(doc, "num", r.num, error) ||
        !ReadInt(doc, "drop_count", r.drop_count, error))
        return false;
    // The length counts the leading "Box" entry: five entries fit itemsCount 4 and bonusCount 1.
    // The sum is made in 64 bits because two large stored counters could overflow an int.
    const long long length = static_cast<long long>(r.list.size());
    if (r.list.front() != "Box" || r.itemsCount < 1 || r.bonusCount < 0 ||
        static_cast<long long>(r.itemsCount) + r.bonusCount != length) {
        error = "the list and its counters disagree";
        return false;
    }
    // A step equal to the length is valid, being the summary: with five entries, 0 to 5 pass.
    if (r.num < 0 || r.num > length) {
        error = "the step is outside the list";
        return false;
    }
    if (r.drop_count < -length || r.drop_count > length) {
        error = "the counter is outside the list";
        return false;
    }
    auto eligible = doc.find("eligible");
    if (eligible == doc.end() || !eligible->is_array()) {
        error = "eligible is missing";
        return false;
    }
    for (const Json& e : *eligible) {
        if (!FitsInt(e) || e.get<int>() < 0) {
            error = "eligible holds something that is not a catalogue index";
            return false;
        }
        r.eligible.push_back(e.get<int>());
    }
    auto reveals = doc.find("reveals");
    // Each step taken accounts for at most one reveal, so at num 3 a fourth is refused. The cast
    // relies on the check above having ruled out a negative num.
    if (reveals == doc.end() || !reveals->is_array() || reveals->size() > static_cast<size_t>(r.num)) {
        error = "reveals is missing or longer than the steps taken";
        return false;
    }
    for (const Json& e : *reveals) {
        BoxReveal::Reveal rv;
        std::string kindError;
        // An element that is not an object gets the end iterator, so the condition below stops
        // before reading any field from it.
        auto kind = e.is_object() ? e.find("kind") : e.end();
        if (kind == e.end() || !kind->is_string() ||
            (rv.shown = BoxRoll::DropFromName(kind->get<std::string>())) == BoxRoll::Drop::Unknown ||
            !ReadInt(e, "amount", rv.amount, kindError) || !ReadInt(e, "skirmer", rv.skirmer, kindError)) {
            error = "a reveal is not readable";
            return false;
        }
        if (!DropKinds::Find(rv.shown)->tile || rv.amount < 0) {
            error = "a reveal is of no drop, or of a negative amount";
            return false;
        }
        r.reveals.push_back(rv);
    }
    out = std::move(r);
    return true;
}

// Checks what may have changed since the record was written. Entry 0 is skipped because FromJson
// requires it to be "Box", which is not a drop.
bool BoxOpeningRecord::Fits(const std::vector<Skirmer>& collection, std::string& error) const {
    for (std::size_t i = 1; i < list.size(); ++i) {
        const DropKindRow* row = DropKinds::Find(BoxRoll::DropFromName(list[i]));
        if (!row || !row->tile) {
            error = "the list names a drop the game does not have (" + list[i].substr(0, 40) + ")";
            return false;
        }
    }
    // An index is a position in the collection; one outside it counts as not owned, so nothing is
    // read past the end.
    auto owned = [&collection](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < collection.size() &&
               collection[static_cast<std::size_t>(index)].Unlocked;
    };
    std::set<int> receivers;
    for (int index : eligible) {
        // The insert reports a repeat: for 2, 5, 2, all owned, the third is refused.
        if (!owned(index) || !receivers.insert(index).second) {
            error = "eligible holds " + std::to_string(index) +
                    ", which is not a skirmer the player owns, or is there twice";
            return false;
        }
    }
    // Every revealed skirmer is owned by now: a receiver was before the opening, a won one since its
    // reveal, which was saved with it.
    for (const BoxReveal::Reveal& r : reveals) {
        // For a kind without a target the stored skirmer number is ignored, whatever it holds.
        const DropKindRow* row = DropKinds::Find(r.shown);
        const bool names = row && row->target != DropKindRow::Target::None;
        if (names && !owned(r.skirmer)) {
            error = "a reveal names skirmer " + std::to_string(r.skirmer) + ", which the player does not own";
            return false;
        }
    }
    return true;
}
