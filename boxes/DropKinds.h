#pragma once
// The kinds of drop a box holds, one row a kind: its name in drop lists and stored openings, the
// counter it counts in, the definition fields its roll reads, whom it goes to (which caps its attempts
// and, with nobody left, turns it into coins), its place among the VexaBox's picks, its presenter, its
// summary tile and the group that tile joins, the counter's look when it comes next, and its row on the
// odds card. The roll (BoxRoll), the reveal (BoxReveal), the odds (BoxOdds, BoxOddsCard), the opening
// (BoxOpen), the debug drop buttons (dropItem), the stored opening (BoxOpeningRecord) and the balancing
// tools read it.
//
// A new kind is a value before Unknown, one row, and its presenter in DropPresenters.cpp; the static
// checks below and the switches over DropKind (warnings are errors) point at every other place that
// must know it.
//
//   const DropKindRow* row = DropKinds::Find(DropKinds::FromName("Gem"));  // row->group == Bonus
#include <array>
#include <cstddef>
#include <string_view>

#include "boxes/BoxScriptableObjects.h"

// In the order of a paid roll's drop list; Unknown stands for any other text found in a drop list.
enum class DropKind { Box, Coin, PowerPoints, NewSkirmer, Gem, Unknown };

// What the opening shows for one entry of its drop list.
struct DropReveal {
    DropKind shown = DropKind::Unknown;  // the kind shown and credited
    int amount = 0;                      // coins, gems or power points; 0 otherwise
    int skirmer = -1;                    // catalogue index of the receiver or the new skirmer
    bool operator==(const DropReveal&) const = default;
};

class BoxOpen;

struct DropKindRow {
    enum class Group { Item, Bonus };                // the counter an entry counts in
    enum class Target { None, Receiver, Locked };    // a skirmer that may take power points, one to win
    enum class Parent { None, YouGot, BonusItems };  // the summary group of its tile
    enum class Look { Items, Bonus, Teaser };        // the counter when this kind comes next

    DropKind kind;
    const char* name;
    Group group;
    int BoxScriptableObjects::*chance;                // null: one attempt that always succeeds
    int BoxScriptableObjects::*maxCount;              // attempts of an opening
    std::array<int, 2> BoxScriptableObjects::*range;  // the amount of one drop; null: no amount
    // With a target, only as many attempts as there are targets can add, and an entry that finds no
    // target left (only after a VexaBox pick) pays coins from the coin range instead.
    Target target;
    // Among the rewards, in the order of the VexaBox's pick (and of the balancing tools' reports); -1
    // for the box itself, which is no reward.
    int slot;
    // Shows and credits a revealed entry (for the box itself: shows the closed box).
    void (*present)(BoxOpen& opening, const DropReveal& r);
    // Makes and fills the summary tile of a credited entry; null for the box itself.
    void (*tile)(BoxOpen& opening, const DropReveal& r);
    Parent parent;
    Look look;
    // A debug drop button of this name grants `value` through `grant` (DropPresenters.cpp).
    const char* grantName;
    void (*grant)(BoxOpen& opening, int value);
    // The odds card: the row (-1: none), its label and icon, and the key of its expected line.
    int oddsRow;
    const char* oddsLabel;
    const char* oddsIcon;
    const char* oddsExpectedKey;
};

// The presenters, one a kind (DropPresenters.cpp).
namespace DropPresenters {
void ClosedBox(BoxOpen& opening, const DropReveal& r);
void Coin(BoxOpen& opening, const DropReveal& r);
void PowerPoints(BoxOpen& opening, const DropReveal& r);
void NewSkirmer(BoxOpen& opening, const DropReveal& r);
void Gem(BoxOpen& opening, const DropReveal& r);
void CoinTile(BoxOpen& opening, const DropReveal& r);
void PowerPointsTile(BoxOpen& opening, const DropReveal& r);
void NewSkirmerTile(BoxOpen& opening, const DropReveal& r);
void GemTile(BoxOpen& opening, const DropReveal& r);
void GrantCoins(BoxOpen& opening, int value);
void GrantGems(BoxOpen& opening, int value);
void GrantSkirmer(BoxOpen& opening, int value);
void ChoosePowerPoints(BoxOpen& opening, int value);
}  // namespace DropPresenters

class DropKinds {
public:
    using S = BoxScriptableObjects;
    using R = DropKindRow;
    static constexpr std::size_t kCount = static_cast<std::size_t>(DropKind::Unknown);
    static constexpr int kRewards = 4;  // the rows with a slot
    // A pick or an entry with no target left shows this kind instead.
    static constexpr DropKind kFallback = DropKind::Coin;

    static constexpr std::array<DropKindRow, kCount> kRows{{
        {DropKind::Box, "Box", R::Group::Item, nullptr, nullptr, nullptr, R::Target::None, -1,
         DropPresenters::ClosedBox, nullptr, R::Parent::None, R::Look::Items, "Box",
         DropPresenters::ChoosePowerPoints, -1, "", "", ""},
        {DropKind::Coin, "Coin", R::Group::Item, &S::coinChance, &S::CoinMax_num, &S::CoinChance_values,
         R::Target::None, 0, DropPresenters::Coin, DropPresenters::CoinTile, R::Parent::YouGot,
         R::Look::Items, "Coin", DropPresenters::GrantCoins, 0, "odds_kind_coins", "icon_coin",
         "odds_expected_coins"},
        {DropKind::PowerPoints, "PowerPoints", R::Group::Item, &S::PowerPointChance, &S::PowerPointMax_num,
         &S::PowerPointChance_values, R::Target::Receiver, 2, DropPresenters::PowerPoints,
         DropPresenters::PowerPointsTile, R::Parent::YouGot, R::Look::Items, "GetPowerPoints",
         DropPresenters::ChoosePowerPoints, 1, "odds_kind_points", "icon_powerpoint", "odds_expected_points"},
        {DropKind::NewSkirmer, "NewSkirmer", R::Group::Item, &S::NewSkirmerChance, &S::NewSkirmerMax_num,
         nullptr, R::Target::Locked, 3, DropPresenters::NewSkirmer, DropPresenters::NewSkirmerTile,
         R::Parent::YouGot, R::Look::Teaser, "NewSkirmer", DropPresenters::GrantSkirmer, 3,
         "odds_kind_skirmer", "icon_plus", "odds_expected_skirmers"},
        {DropKind::Gem, "Gem", R::Group::Bonus, &S::GemChance, &S::GemMax_num, &S::GemChance_values,
         R::Target::None, 1, DropPresenters::Gem, DropPresenters::GemTile, R::Parent::BonusItems,
         R::Look::Bonus, "Gem", DropPresenters::GrantGems, 2, "odds_kind_gems", "icon_gem",
         "odds_expected_gems"},
    }};

    // The row of a kind; null for Unknown.
    static constexpr const DropKindRow* Find(DropKind kind) {
        const auto i = static_cast<std::size_t>(kind);
        return i < kCount ? &kRows[i] : nullptr;
    }
    // The name of a kind; empty for Unknown.
    static constexpr const char* Name(DropKind kind) {
        const DropKindRow* row = Find(kind);
        return row ? row->name : "";
    }
    // Exact, case-sensitive; Unknown for anything else.
    static constexpr DropKind FromName(std::string_view name) {
        for (const DropKindRow& row : kRows)
            if (name == row.name) return row.kind;
        return DropKind::Unknown;
    }
    // The reward at a slot (0 .. kRewards-1); Unknown outside.
    static constexpr DropKind AtSlot(int slot) {
        for (const DropKindRow& row : kRows)
            if (row.slot >= 0 && row.slot == slot) return row.kind;
        return DropKind::Unknown;
    }
    // The kind at an odds card row; Unknown outside.
    static constexpr DropKind AtOddsRow(int oddsRow) {
        for (const DropKindRow& row : kRows)
            if (row.oddsRow >= 0 && row.oddsRow == oddsRow) return row.kind;
        return DropKind::Unknown;
    }

private:
    // Every row sits at its kind's index, and the rewards fill slots 0 .. kRewards-1 and odds rows alike,
    // each once. (That every row has its presenter and grant, and only the box itself no tile, is a test's:
    // a function's address is no constant expression in every build, the sanitizers' among them.)
    static constexpr bool Consistent() {
        int slots = 0, oddsRows = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            const DropKindRow& row = kRows[i];
            if (static_cast<std::size_t>(row.kind) != i) return false;
            if ((row.slot >= 0) != (row.oddsRow >= 0)) return false;
            if (row.slot >= 0) {
                if (AtSlot(row.slot) != row.kind || AtOddsRow(row.oddsRow) != row.kind) return false;
                ++slots;
                ++oddsRows;
            }
        }
        for (int s = 0; s < kRewards; ++s)
            if (AtSlot(s) == DropKind::Unknown || AtOddsRow(s) == DropKind::Unknown) return false;
        return slots == kRewards && oddsRows == kRewards;
    }
    friend struct DropKindsCheck;
};

struct DropKindsCheck {
    static_assert(DropKinds::kRows.size() == DropKinds::kCount, "one row a kind");
    static_assert(DropKinds::Consistent(), "rows out of place, or slots and odds rows not 0 .. kRewards-1");
};
