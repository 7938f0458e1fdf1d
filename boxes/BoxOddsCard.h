#pragma once
// The odds card of a box: opened by the box's info button, it shows what one opening gives, computed
// exactly (BoxOdds) from the box's definition and the player's collection at that moment. For each kind
// of drop: the chance of one try and the number of tries, the expected number and amount, the range of
// one drop, and one line on what caps it.
//
//   Coins            50.5% a try · 2 tries
//                    Expected 1.01 drops, 121 coins in all · 60-180 a drop
//                    Every try counts
//
// Texts come from the language table; "{0}", "{1}" ... in them are filled in, and numbers use the
// language's decimal point (the key "odds_decimal_point"). A word that goes with a number takes the
// number's plural form: "{0:drop|drops}" is the form for what argument 0 holds, the forms listed in the
// order of the language's rule (the key "plural_rule"):
//   one_other             (English)  1 | anything else, fractions included
//   one_few_many_other    (Russian)  1, 21, 31 ... | 2-4, 22-24 ... | 0, 5-20, 25-30 ... | fractions
// A missing form falls back to the last one given.
//
// Beside each row's kind stands what the box really gave of it: the kind's drops summed over the openings
// of that box in the history of openings, over a line saying how many ("2658" over "last 2 openings");
// hidden while the history holds none.
#include <array>
#include <string>
#include <vector>

#include "boxes/BoxOdds.h"
#include "boxes/DropKinds.h"
#include "boxes/OpeningHistory.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class BoxScriptableObjects;

class BoxOddsCard : public vx::Component {
public:
    // One row a reward, in their odds-row order (DropKinds.h): coins, power points, gems, new skirmer.
    struct Row {
        vx::Text* chance = nullptr;
        vx::Text* expected = nullptr;
        vx::Text* cap = nullptr;
        vx::GameObject* real = nullptr;  // "odds_real_<kind>": what the box gave of it in the history
        vx::Text* realAmount = nullptr;
        vx::Text* realOpenings = nullptr;
    };
    vx::GameObject* window = nullptr;  // switched on by Show
    vx::Text* title = nullptr;
    vx::Text* subtitle = nullptr;
    vx::Image* icon = nullptr;
    std::array<Row, DropKinds::kRewards> rows;

    // Fills the card for `def` with the collection as it is now and shows it.
    void Show(const BoxScriptableObjects& def);

    // The texts of the card for given odds: 4 rows of (chance, expected, cap), then the subtitle.
    struct Texts {
        std::array<std::array<std::string, 3>, DropKinds::kRewards> rows;
        std::string subtitle;
    };
    static Texts Describe(const BoxOdds& odds);
    // What `box` gave over its openings in `history`: how many there are, and what they gave of each
    // kind in the rows' order (coins, power points, gems, new skirmers won).
    struct Real {
        int openings = 0;
        std::array<long long, DropKinds::kRewards> amounts{};
        bool operator==(const Real&) const = default;
    };
    static Real RealOf(const std::vector<OpeningHistoryEntry>& history, const std::string& box);

    // "{0}" ... "{n}" of a translated text replaced by the arguments, and "{n:form|form...}" by the
    // plural form for argument n.
    static std::string Fill(const std::string& key, std::initializer_list<std::string> args);
    // Which of the language's plural forms (0 = the first) goes with a number as the card writes it
    // ("1", "22", "0.25" or "0,25"): anything but whole digits counts as a fraction.
    static size_t PluralForm(const std::string& number);
    // A chance 0..1 as a percentage: 3 significant digits at most ("0.99%", "50.5%", "100%").
    static std::string Percent(double chance);
    // A number with up to `decimals` decimals, trailing zeros left out.
    static std::string Number(double value, int decimals);

protected:
    void Awake() override;
};
