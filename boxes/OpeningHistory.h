#pragma once
// The history of openings: the last kLimit openings that reached their summary, newest first, each with
// its box, when it ended (seconds since 1970, UTC) and every drop it gave (kind, amount, skirmer). It is
// kept in the store under a key of its own (kKey), apart from the save record:
//
//   [{"box":"royal_chest","when":1718000000,"drops":[{"kind":"Coin","amount":120,"skirmer":-1}]}]
//
// The opening adds its entry in the same store write that keeps its summary step, so an opening is
// recorded once: a resumed one that had reached its summary is not recorded again. A stored value that
// is not such a list is logged and kept aside under kUnreadableKey (or a numbered key after it), the
// toast says where, and the history starts empty. A reset forgets it with the rest of the game.
//
// The component, on the overlay, holds the list while the game runs (SOpeningHistory) and fills the
// history panel each time it opens: one row an opening from `rowPrefab` (children "title", "drops"), and
// above them one row a box from `boxPrefab` (children "title", "totals"): its openings and what they
// gave in all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boxes/BoxReveal.h"
#include "core/StoreKeys.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"

class TextTranslator;

struct OpeningHistoryEntry {
    std::string box;
    long long when = 0;
    std::vector<BoxReveal::Reveal> drops;
    bool operator==(const OpeningHistoryEntry&) const = default;
};

class OpeningHistory : public vx::Component {
public:
    static constexpr const char* kKey = storekeys::kOpeningHistory;
    static constexpr const char* kUnreadableKey = "OpeningHistory.unreadable";
    static constexpr std::size_t kLimit = 100;
    using Entry = OpeningHistoryEntry;

    // What a box gave over the openings in the history.
    struct BoxTotals {
        std::string box;
        int openings = 0;
        long long coins = 0, gems = 0, points = 0;
        int skirmers = 0;
    };

    static std::string ToJson(const std::vector<Entry>& entries);
    // False, with the reason, for text that is not such a list; at most kLimit entries are taken.
    static bool FromJson(std::string_view text, std::vector<Entry>& out, std::string& error);
    // `entry` first, the oldest beyond kLimit dropped.
    static void Add(std::vector<Entry>& entries, Entry entry);
    // One row a box, in the order each box first appears (the most recently opened first).
    static std::vector<BoxTotals> Totals(const std::vector<Entry>& entries);

    // The panel and its parts (wired by the scene).
    vx::GameObject* panel = nullptr;    // "history_panel", switched on by Show
    vx::GameObject* boxRows = nullptr;  // the per-box rows go here
    vx::GameObject* rows = nullptr;     // the openings' rows go here
    vx::GameObject* empty = nullptr;    // shown when there is no opening yet
    vx::Prefab boxPrefab;
    vx::Prefab rowPrefab;

    static OpeningHistory* SOpeningHistory;

    const std::vector<Entry>& entries() const { return entries_; }
    // Adds the entry of an opening that reached its summary; returns the list's text for the store.
    std::string Record(Entry entry);
    // Fills the panel from the list and shows it.
    void Show();
    // The texts of an opening's row and of a box's row, in the current language.
    static std::string DropsLine(const Entry& entry);
    static std::string TotalsLine(const BoxTotals& totals);
    static std::string When(long long when);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Entry> entries_;
    std::string keptUnder_;  // where an unreadable stored history was kept at this start
};
