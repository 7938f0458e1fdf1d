/*
 * Keeps a bounded list of past box openings, newest first, and shows it as one totals row per box
 * and one row per opening. Awake loads the list from the key-value store as JSON; text that cannot
 * be read is put aside under another key and the list restarts empty. Record adds an opening in
 * memory and hands back the new JSON without storing it. Show rebuilds its rows from entries_ on
 * each call, so what it displays is the list as it stood then.
 */
#include "boxes/OpeningHistory.h"

#include <climits>
#include <ctime>
#include <nlohmann/json.hpp>

#include "boxes/BoxOddsCard.h"
#include "boxes/DropKinds.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/SetAside.h"
#include "core/Toast.h"
#include "core/Wiring.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

OpeningHistory* OpeningHistory::SOpeningHistory = nullptr;

namespace {

using Json = nlohmann::ordered_json;

// The unsigned case comes first because reading a huge unsigned number as long long would wrap:
// 18446744073709551615 would become -1 and pass the range test. Fractions are refused, as they are
// not integers.
bool FitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT32_MAX;
    return v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX;
}

// On false, `out` may already be partly filled, so the caller must drop it. A skirmer index only
// has to fit an int here; SkirmerName copes with one outside the catalogue.
bool ReadDrop(const Json& e, BoxReveal::Reveal& out) {
    if (!e.is_object()) return false;
    auto kind = e.find("kind");
    auto amount = e.find("amount");
    auto skirmer = e.find("skirmer");
    if (kind == e.end() || !kind->is_string() || amount == e.end() || !FitsInt(*amount) ||
        skirmer == e.end() || !FitsInt(*skirmer))
        return false;
    out.shown = BoxRoll::DropFromName(kind->get<std::string>());
    const DropKindRow* row = DropKinds::Find(out.shown);
    out.amount = amount->get<int>();
    out.skirmer = skirmer->get<int>();
    // A kind without a table row, or whose row has no tile, is refused, and so is a negative
    // amount.
    return row && row->tile && out.amount >= 0;
}

// The name of a catalogue skirmer in the current language; "?" for an index the catalogue lacks.
std::string SkirmerName(int index) {
    const InventoryManager* inv = InventoryManager::InventoryData;
    if (!inv || index < 0 || static_cast<std::size_t>(index) >= inv->SkirmersList.size()) return "?";
    const SkirmersScriptableObjects* def = inv->SkirmersList[static_cast<std::size_t>(index)].skirmer;
    return def ? GameMultiLang::GetTraduction(def->name) : "?";
}

// A row without that child, or a child without a Text, is left as it is.
void SetText(vx::GameObject* row, const char* child, const std::string& text) {
    vx::GameObject* obj = row ? row->FindChild(child) : nullptr;
    if (vx::Text* t = obj ? obj->Get<vx::Text>() : nullptr) t->text = text;
}

}  // namespace

std::string OpeningHistory::ToJson(const std::vector<Entry>& entries) {
    Json list = Json::array();
    for (const Entry& e : entries) {
        Json drops = Json::array();
        for (const BoxReveal::Reveal& r : e.drops)
            drops.push_back(
                {{"kind", BoxRoll::DropName(r.shown)}, {"amount", r.amount}, {"skirmer", r.skirmer}});
        list.push_back({{"box", e.box}, {"when", e.when}, {"drops", drops}});
    }
    // Compact output. Bytes that are not valid UTF-8 are replaced, where the default handler would
    // throw.
    return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// All or nothing: `out` is assigned only after the whole list has been read, so a failure leaves
// it untouched and sets `error`. One bad drop rejects the full text.
bool OpeningHistory::FromJson(std::string_view text, std::vector<Entry>& out, std::string& error) {
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "not a JSON list";
        return false;
    }
    std::vector<Entry> read;
    for (const Json& e : doc) {
        // Entries beyond kLimit are not even checked, so a malformed one there does no harm.
        if (read.size() == kLimit) break;
        Entry entry;
        auto box = e.is_object() ? e.find("box") : e.end();
        auto when = e.is_object() ? e.find("when") : e.end();
        auto drops = e.is_object() ? e.find("drops") : e.end();
        if (box == e.end() || !box->is_string() || box->get<std::string>().empty() || when == e.end() ||
            !when->is_number_integer() || drops == e.end() || !drops->is_array()) {
            // read.size() is the zero-based position of the failing entry, since each earlier one
            // was added.
            error = "entry " + std::to_string(read.size()) + " is not an opening (box, when, drops)";
            return false;
        }
        entry.box = box->get<std::string>();
        // A time too large for long long is held at LLONG_MAX; a plain conversion would turn
        // 9223372036854775808 negative.
        entry.when = when->is_number_unsigned() && when->get<unsigned long long>() > LLONG_MAX
                         ? LLONG_MAX
                         : when->get<long long>();
        for (const Json& d : *drops) {
            BoxReveal::Reveal r;
            if (!ReadDrop(d, r)) {
                error = "entry " + std::to_string(read.size()) + " holds a drop that is not readable";
                return false;
            }
            entry.drops.push_back(r);
        }
        read.push_back(std::move(entry));
    }
    out = std::move(read);
    return true;
}

// The new entry goes to the front, so trimming to kLimit drops the oldest from the back.
void OpeningHistory::Add(std::vector<Entry>& entries, Entry entry) {
    entries.insert(entries.begin(), std::move(entry));
    if (entries.size() > kLimit) entries.resize(kLimit);
}

// Boxes come out in the order they first appear: openings of A, B, A give A with 2 openings, then
// B with 1. The sums cover just the entries passed in, so openings already trimmed by Add no
// longer count.
std::vector<OpeningHistory::BoxTotals> OpeningHistory::Totals(const std::vector<Entry>& entries) {
    std::vector<BoxTotals> out;
    for (const Entry& e : entries) {
        BoxTotals* t = nullptr;
        for (BoxTotals& b : out)
            if (b.box == e.box) t = &b;
        // This pointer holds only until `out` grows again, which is why it is looked up anew for
        // each entry.
        if (!t) t = &out.emplace_back(BoxTotals{.box = e.box});
        t->openings += 1;
        for (const BoxReveal::Reveal& r : e.drops) {
            switch (r.shown) {
                case DropKind::Coin:
                    t->coins += r.amount;
                    break;
                case DropKind::Gem:
                    t->gems += r.amount;
                    break;
                case DropKind::PowerPoints:
                    t->points += r.amount;
                    break;
                case DropKind::NewSkirmer:
                    // Counts the drop itself; its amount plays no part.
                    t->skirmers += 1;
                    break;
                case DropKind::Box:
                case DropKind::Unknown:
                    break;
            }
        }
    }
    return out;
}

std::string OpeningHistory::DropsLine(const Entry& entry) {
    // The same kind of drop is summed within an opening; skirmers are named.
    long long coins = 0, gems = 0;
    // Coins and gems lead the line whatever their place in the opening. Coin 50, PowerPoints 10,
    // Coin 30 gives one part for 80 coins, then one for the 10 points. Each points drop keeps its
    // own part because it names its skirmer.
    std::vector<std::string> parts;
    for (const BoxReveal::Reveal& r : entry.drops) {
        if (r.shown == DropKind::Coin) coins += r.amount;
        if (r.shown == DropKind::Gem) gems += r.amount;
    }
    if (coins > 0) parts.push_back(BoxOddsCard::Fill("history_coins", {std::to_string(coins)}));
    if (gems > 0) parts.push_back(BoxOddsCard::Fill("history_gems", {std::to_string(gems)}));
    for (const BoxReveal::Reveal& r : entry.drops) {
        if (r.shown == DropKind::PowerPoints)
            parts.push_back(
                BoxOddsCard::Fill("history_points", {std::to_string(r.amount), SkirmerName(r.skirmer)}));
        if (r.shown == DropKind::NewSkirmer)
            parts.push_back(BoxOddsCard::Fill("history_new", {SkirmerName(r.skirmer)}));
    }
    // Also reached when the drops add no part, such as a single coin drop of 0.
    if (parts.empty()) return GameMultiLang::GetTraduction("history_nothing");
    std::string line;
    for (const std::string& p : parts) line += (line.empty() ? "" : " · ") + p;
    return line;
}

std::string OpeningHistory::TotalsLine(const BoxTotals& t) {
    return BoxOddsCard::Fill("history_box_totals",
                             {std::to_string(t.openings), std::to_string(t.coins), std::to_string(t.gems),
                              std::to_string(t.points), std::to_string(t.skirmers)});
}

std::string OpeningHistory::When(long long when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    char out[32] = "";
    // Local time, to the minute. localtime_r fails when the year does not fit a tm, and strftime
    // returns 0 when the text does not fit the buffer; both end in "?".
    if (localtime_r(&t, &local) && std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &local) > 0) return out;
    return "?";
}

void OpeningHistory::Awake() {
    SOpeningHistory = this;
    // The prefabs are not plain object pointers, so `this` stands in as the non-null value for one
    // that is set.
    CheckWiring(*this, "OpeningHistory",
                {{panel, "panel"},
                 {boxRows, "boxRows"},
                 {rows, "rows"},
                 {empty, "empty"},
                 {static_cast<bool>(boxPrefab) ? this : nullptr, "boxPrefab"},
                 {static_cast<bool>(rowPrefab) ? this : nullptr, "rowPrefab"}});
    vx::KeyValueStore* store = vx::Svc().store;
    const auto stored = store ? store->GetStored(kKey) : std::nullopt;
    if (!stored) return;
    const std::string* text = std::get_if<std::string>(&stored->value);
    // Describes a value that is not text; if FromJson runs and fails, it overwrites this with its
    // own reason.
    std::string error = "it is " + SetAside::Describe(*stored);
    if (text && std::string_view(stored->kind) == "text" && FromJson(*text, entries_, error)) return;
    // Kept aside with its bytes; the history starts afresh and the game goes on.
    const SetAside::Place place = SetAside::Find(*store, kUnreadableKey, stored->value);
    GameLogError("OpeningHistory: the stored history cannot be read (" + error + "); it is kept under " +
                 place.key + " and the history starts empty");
    // The emptied list and the kept copy go into one SetMany call. ToJson({}) is "[]", which the
    // next Awake reads as a valid empty history, so the same bad text is not met again. If the
    // copy already has its place, it is not written twice.
    std::vector<vx::KeyValueStore::Entry> batch{{kKey, ToJson({})}};
    if (!place.already) batch.push_back({place.key, stored->value});
    // Set only when the write succeeded, so Start does not announce a key that was not saved.
    if (store->SetMany(batch)) keptUnder_ = place.key;
    entries_.clear();
}

void OpeningHistory::Start() {
    if (keptUnder_.empty()) return;
    if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
        gm->toast->Pop("history_unreadable", {keptUnder_});
}

void OpeningHistory::OnDestroy() {
    // Another instance may have taken over the pointer in its own Awake; that one must stay.
    if (SOpeningHistory == this) SOpeningHistory = nullptr;
}

// The caller has to store the returned text, or the opening is lost on the next load even though
// Show already lists it.
std::string OpeningHistory::Record(Entry entry) {
    Add(entries_, std::move(entry));
    return ToJson(entries_);
}

// Old rows are cleared first, so repeated calls do not pile up duplicates. The panel is activated
// last, once its rows are filled.
void OpeningHistory::Show() {
    for (vx::GameObject* parent : {boxRows, rows})
        if (parent)
            for (vx::GameObject* child : parent->children()) {
                child->SetActive(false);  // out of the layout now, gone at the end of the frame
                scene().Destroy(child);
            }
    if (boxRows && boxPrefab)
        for (const BoxTotals& t : Totals(entries_)) {
            vx::GameObject* row = scene().Instantiate(boxPrefab, boxRows);
            SetText(row, "title", GameMultiLang::GetTraduction("box_" + t.box));
            SetText(row, "totals", TotalsLine(t));
        }
    if (rows && rowPrefab)
        for (const Entry& e : entries_) {
            vx::GameObject* row = scene().Instantiate(rowPrefab, rows);
            // The stored box name completes the translation key: a box "x" is looked up as
            // "box_x".
            SetText(row, "title", GameMultiLang::GetTraduction("box_" + e.box) + " · " + When(e.when));
            SetText(row, "drops", DropsLine(e));
        }
    if (empty) empty->SetActive(entries_.empty());
    if (panel) panel->SetActive(true);
}
