/*
 * Builds the texts of a box's odds card and puts them on screen. Show counts the collection, has
 * the odds computed from those counts, turns them into row texts through Describe, and adds what
 * the opening history says the box really gave. Describe and RealOf work only on what they are
 * handed and touch no widget, while Show does the writing to the card. Sentences go through Fill,
 * which takes numbers already formatted by Number or Percent, because plural forms are chosen from
 * the written number.
 */
#include "boxes/BoxOddsCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropKinds.h"
#include "characters/InventoryManager.h"
#include "core/GameMultiLang.h"
#include "core/Wiring.h"
#include "shell/SfxManager.h"

// The row widgets are not in this list; Show checks each of them for null before writing.
void BoxOddsCard::Awake() {
    CheckWiring(*this, "BoxOddsCard",
                {{window, "window"}, {title, "title"}, {subtitle, "subtitle"}, {icon, "icon"}});
}

// Works on the text of the number. Under the Slavic rule "21" gives 0, "22" gives 1, "112" gives 2
// (its last two digits are 12) and "0.25" gives 3. A missing "plural_rule" key means the two-form
// rule.
size_t BoxOddsCard::PluralForm(const std::string& number) {
    auto it = GameMultiLang::Fields.find("plural_rule");
    const bool slavic = it != GameMultiLang::Fields.end() && it->second == "one_few_many_other";
    const bool whole = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    if (!whole) return slavic ? 3 : 1;
    // The last two digits decide; a number of any length is read without overflow.
    const int tens = std::stoi(number.size() > 2 ? number.substr(number.size() - 2) : number);
    if (!slavic) return number == "1" ? 0 : 1;
    const int units = tens % 10;
    if (units == 1 && tens != 11) return 0;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return 1;
    return 2;
}

namespace {

// "{n:form|form...}" marks replaced by the form each argument's number takes.
void FillPlurals(std::string& text, const std::vector<std::string>& args) {
    // Each pass handles one opening brace. A mark that cannot be read stays in the text as it is,
    // and the search goes on one character further.
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at)) {
        const size_t colon = text.find(':', at);
        const size_t close = text.find('}', at);
        // In "{0} of {1:drop|drops}" the first colon found lies beyond the first closing brace, so
        // "{0}" is passed over here and left for Fill.
        if (colon == std::string::npos || close == std::string::npos || colon > close) {
            at += 1;
            continue;
        }
        const std::string index = text.substr(at + 1, colon - at - 1);
        // At most two digits are accepted, which keeps std::stoi from throwing on a malformed or
        // huge index.
        if (index.empty() || index.size() > 2 || index.find_first_not_of("0123456789") != std::string::npos ||
            static_cast<size_t>(std::stoi(index)) >= args.size()) {
            at += 1;
            continue;
        }
        std::vector<std::string> forms;
        const std::string list = text.substr(colon + 1, close - colon - 1);
        // A list without a bar still yields one form, even an empty one, so forms.size() - 1 below
        // cannot wrap around.
        for (size_t from = 0;;) {
            const size_t bar = list.find('|', from);
            forms.push_back(list.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        const size_t form = BoxOddsCard::PluralForm(args[static_cast<size_t>(std::stoi(index))]);
        // With three forms given, a fraction's index 3 becomes 2, the last form.
        const std::string& word = forms[std::min(form, forms.size() - 1)];
        text.replace(at, close - at + 1, word);
        // The search resumes after the inserted word, so that word is not scanned again.
        at += word.size();
    }
}

}  // namespace

std::string BoxOddsCard::Fill(const std::string& key, std::initializer_list<std::string> args) {
    std::string text = GameMultiLang::GetTraduction(key);
    // Plurals go first, while the text is still purely the translation; a brace inside an argument
    // is then not taken for a plural mark.
    FillPlurals(text, std::vector<std::string>(args));
    size_t i = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // Searching on from behind the inserted argument keeps an argument that contains its own
        // mark from looping forever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}

std::string BoxOddsCard::Number(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Zeros are trimmed only behind a decimal point; without this check "100" at 0 decimals would
    // shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A small negative value such as -0.001 at two decimals prints as "-0.00" and is trimmed to
    // "-0".
    if (s == "-0") s = "0";
    const std::string point = GameMultiLang::Fields.count("odds_decimal_point")
                                  ? GameMultiLang::Fields.at("odds_decimal_point")
                                  : std::string(".");
    // The language's point goes in last, because the trimming above looks for a plain '.'.
    if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, point);
    return s;
}

// From 99.95 up, one decimal would round to 100 anyway. 0.505 gives "50.5%" and 0.0099 gives
// "0.99%"; a NaN passes both comparisons and comes out of Number as "0%".
std::string BoxOddsCard::Percent(double chance) {
    const double p = chance * 100.0;
    if (p >= 99.95) return "100%";
    if (p <= 0) return "0%";
    return Number(p, p >= 10 ? 1 : 2) + "%";
}

namespace {

// An expected number of drops: two decimals at most.
std::string Count(double value) {
    return BoxOddsCard::Number(value, 2);
}

// An expected amount: whole from 100 up, one decimal below.
std::string Amount(double value) {
    return BoxOddsCard::Number(value, value >= 100 ? 0 : 1);
}

// Equal bounds print as a single number: {5, 5} gives "5", while {60, 180} gives both, joined by a
// dash.
std::string Range(const std::array<int, 2>& r) {
    return r[0] == r[1] ? std::to_string(r[0]) : std::to_string(r[0]) + "\xE2\x80\x93" + std::to_string(r[1]);
}

}  // namespace

namespace {

// The cap line of a VexaBox's row.
std::string VexaCap(const DropKindRow& row, const BoxOdds& odds) {
    switch (row.target) {
        case DropKindRow::Target::Receiver:
            // None, one and several have separate keys, so each can be a sentence of its own.
            return odds.eligible == 0 ? GameMultiLang::GetTraduction("odds_vexa_no_eligible")
                                      : BoxOddsCard::Fill(odds.eligible == 1 ? "odds_vexa_eligible_one"
                                                                             : "odds_vexa_eligible",
                                                          {std::to_string(odds.eligible)});
        case DropKindRow::Target::Locked:
            return odds.locked == 0
                       ? GameMultiLang::GetTraduction("odds_vexa_none_locked")
                       : BoxOddsCard::Fill(odds.locked == 1 ? "odds_vexa_locked_one" : "odds_vexa_locked",
                                           {std::to_string(odds.locked)});
        case DropKindRow::Target::None:
            break;
    }
    // Only rows without a target get here. The fallback kind's row changes its line as soon as
    // either the receivers or the locked skirmers have run out.
    const bool fallback = row.kind == DropKinds::kFallback && (odds.eligible == 0 || odds.locked == 0);
    return GameMultiLang::GetTraduction(fallback ? "odds_vexa_coin_fallback" : "odds_cap_none");
}

// The cap line of a paid box's row.
std::string PaidCap(const DropKindRow& row, const BoxOdds& odds) {
    const BoxOdds::Kind& k = *odds.of(row.kind);
    switch (row.target) {
        case DropKindRow::Target::Receiver:
            // The order of these checks matters: having no tries at all is reported before an
            // empty collection, and the counted tries are compared only when both exist.
            if (k.attempts == 0) return GameMultiLang::GetTraduction("odds_no_tries");
            if (odds.eligible == 0) return GameMultiLang::GetTraduction("odds_cap_points_none");
            // With 3 attempts of which 2 count, the line names both numbers; when all of them
            // count, the text below needs no number.
            if (k.counted < k.attempts)
                return BoxOddsCard::Fill(k.counted == 1 ? "odds_cap_points_one" : "odds_cap_points",
                                         {std::to_string(k.counted), std::to_string(k.attempts)});
            return GameMultiLang::GetTraduction("odds_cap_points_once");
        case DropKindRow::Target::Locked:
            if (k.attempts == 0) return GameMultiLang::GetTraduction("odds_no_tries");
            if (odds.locked == 0) return GameMultiLang::GetTraduction("odds_cap_skirmers_none");
            if (k.counted < k.attempts)
                return BoxOddsCard::Fill(k.counted == 1 ? "odds_cap_skirmers_one" : "odds_cap_skirmers",
                                         {std::to_string(k.counted), std::to_string(k.attempts)});
            // Reached when every attempt counts; the last locked skirmer has its own line,
            // otherwise the number left is told.
            return odds.locked == 1
                       ? GameMultiLang::GetTraduction("odds_cap_skirmers_last")
                       : BoxOddsCard::Fill("odds_cap_skirmers_left", {std::to_string(odds.locked)});
        case DropKindRow::Target::None:
            break;
    }
    return GameMultiLang::GetTraduction("odds_cap_none");
}

}  // namespace

BoxOddsCard::Texts BoxOddsCard::Describe(const BoxOdds& odds) {
    Texts t;
    for (int i = 0; i < DropKinds::kRewards; ++i) {
        // Both lookups are dereferenced unchecked, so every odds row must have an entry in the
        // kinds table and in the odds.
        const DropKindRow& kind = *DropKinds::Find(DropKinds::AtOddsRow(i));
        const BoxOdds::Kind& k = *odds.of(kind.kind);
        auto& row = t.rows[static_cast<size_t>(i)];
        if (odds.vexaBox) {
            row[0] = Fill("odds_pick_chance", {Percent(k.perAttempt)});
        } else {
            row[0] = Fill("odds_tries", {Percent(k.perAttempt), std::to_string(k.attempts)});
        }
        // An amount where the kind has one; a new skirmer's line says how likely one is at least.
        if (kind.range) {
            // Argument {1} is the expected amount here but the chance of at least one in the other
            // branch, so a kind's translation must suit its branch.
            row[1] =
                Fill(kind.oddsExpectedKey, {Count(k.expected), Amount(k.expectedAmount), Range(k.range)});
        } else {
            row[1] = Fill(kind.oddsExpectedKey, {Count(k.expected), Percent(k.atLeastOne)});
        }
        // What caps the kind, in one line.
        row[2] = odds.vexaBox ? VexaCap(kind, odds) : PaidCap(kind, odds);
    }
    t.subtitle = GameMultiLang::GetTraduction(odds.vexaBox ? "odds_vexa_subtitle" : "odds_paid_subtitle");
    return t;
}

BoxOddsCard::Real BoxOddsCard::RealOf(const std::vector<OpeningHistoryEntry>& history,
                                      const std::string& box) {
    Real real;
    for (const OpeningHistory::BoxTotals& t : OpeningHistory::Totals(history)) {
        // A box without totals leaves the result at zero openings and zero amounts, which Show
        // uses to hide the real figures.
        if (t.box != box) continue;
        real.openings = t.openings;
        for (int i = 0; i < DropKinds::kRewards; ++i) {
            // Binds to this row's slot, so the switch fills the amounts in the same order as the
            // card's rows.
            long long& amount = real.amounts[static_cast<size_t>(i)];
            switch (DropKinds::AtOddsRow(i)) {
                case DropKind::Coin:
                    amount = t.coins;
                    break;
                case DropKind::PowerPoints:
                    amount = t.points;
                    break;
                case DropKind::Gem:
                    amount = t.gems;
                    break;
                case DropKind::NewSkirmer:
                    amount = t.skirmers;
                    break;
                case DropKind::Box:
                case DropKind::Unknown:
                    break;
            }
        }
    }
    return real;
}

void BoxOddsCard::Show(const BoxScriptableObjects& def) {
    int eligible = 0, locked = 0;
    // Without an inventory both counts stay 0, and the card is described as for an empty
    // collection.
    if (InventoryManager* inv = InventoryManager::InventoryData) {
        // Only skirmers of power level 8 or lower count as receivers; an index that finds no
        // skirmer is skipped.
        for (int index : inv->UnlockedPrefab)
            if (const Skirmer* s = inv->At(index); s && s->Power_lvl <= 8) ++eligible;
        locked = static_cast<int>(inv->LockedPrefab.size());
    }
    const Texts texts = Describe(BoxOdds::Compute(def, eligible, locked));
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    if (title) title->text = GameMultiLang::GetTraduction("box_" + def.name);
    if (subtitle) subtitle->text = texts.subtitle;
    if (icon) icon->sprite = def.Icon;
    for (size_t i = 0; i < rows.size(); ++i) {
        // This order must match the chance, expected, cap order in which Describe fills a row.
        vx::Text* lines[3] = {rows[i].chance, rows[i].expected, rows[i].cap};
        for (size_t j = 0; j < 3; ++j)
            if (lines[j]) lines[j]->text = texts.rows[i][j];
    }
    const OpeningHistory* history = OpeningHistory::SOpeningHistory;
    // A missing history is read as an empty one.
    const Real real = RealOf(history ? history->entries() : std::vector<OpeningHistoryEntry>{}, def.name);
    const std::string openings = Fill("odds_real", {std::to_string(real.openings)});
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].realAmount) rows[i].realAmount->text = std::to_string(real.amounts[i]);
        if (rows[i].realOpenings) rows[i].realOpenings->text = openings;
        // SetActive is called only when the state really changes.
        if (rows[i].real && rows[i].real->activeSelf() != (real.openings > 0))
            rows[i].real->SetActive(real.openings > 0);
    }
    // Shown last, once every text is in place.
    if (window) window->SetActive(true);
}
