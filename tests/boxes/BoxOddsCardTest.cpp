// The odds card's lines in the shipped English and Russian texts: numbers, the cap explained for each
// case, the VexaBox's coin fallback, the plural forms of the words that go with numbers, and the line of
// what a box really gave over its openings in the history.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "boxes/BoxOddsCard.h"
#include "boxes/OpeningHistory.h"
#include "core/GameMultiLang.h"

namespace {

// Loads one shipped language into GameMultiLang::Fields for as long as the object lives. That
// table is static and shared, so only one of these may exist at a time, and it has to be made
// before Describe is called.
struct ShippedTexts {
    explicit ShippedTexts(const std::string& lang) {
        // Binary mode hands the file's bytes to the parser as they are, without the line end
        // conversion some platforms make.
        std::ifstream f(std::string(VX_SOURCE_DIR) + "/content/Languages/" + lang + ".txt", std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        GameMultiLang::Fields.clear();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function, which is
        // not possible in a constructor.
        EXPECT_TRUE(GameMultiLang::ParseLanguageFile(text.str(), lang, GameMultiLang::Fields));
    }
    ~ShippedTexts() { GameMultiLang::Fields.clear(); }
};

BoxScriptableObjects Paid() {
    BoxScriptableObjects d;
    d.coinChance = 50;
    d.CoinMax_num = 2;
    d.CoinChance_values = {60, 180};
    d.PowerPointChance = 60;
    d.PowerPointMax_num = 3;
    d.PowerPointChance_values = {8, 20};
    d.GemChance = 0;
    d.GemMax_num = 1;
    d.GemChance_values = {1, 3};
    d.NewSkirmerChance = 40;
    d.NewSkirmerMax_num = 1;
    return d;
}

TEST(BoxOddsCard, ThePaidBoxLinesInEnglish) {
    ShippedTexts en("en");
    const BoxOddsCard::Texts t = BoxOddsCard::Describe(BoxOdds::Compute(Paid(), 2, 25));
    EXPECT_EQ(t.rows[0][0], "50.5% a try \xC2\xB7 2 tries");
    EXPECT_EQ(t.rows[0][1],
              "Expected: 1.01 drops, 121 coins \xC2\xB7 60\xE2\x80\x93"
              "180 each");
    EXPECT_EQ(t.rows[0][2], "Every try counts");
    EXPECT_EQ(t.rows[1][2], "Only the first 2 of 3 tries count:\none a skirmer below level 9");
    EXPECT_EQ(t.rows[2][0], "0.99% a try \xC2\xB7 1 try") << "chance 0 still succeeds once in 101";
    EXPECT_EQ(t.rows[3][1], "Expected: 0.41 skirmers \xC2\xB7 at least one: 40.6%");
    EXPECT_EQ(t.rows[3][2], "25 skirmers left to win; a try brings one at most");

    struct Cap {
        int eligible, locked;
        const char* points;
        const char* skirmers;
    } caps[] = {
        {1, 1, "Only the first of 3 tries counts:\nyou have one skirmer below level 9",
         "One skirmer is left to win"},
        {5, 0, "A skirmer below level 9 gets points\nonce a box at most",
         "You own every skirmer: none left to win"},
        {0, 3, "No skirmer below level 9, so no power points now",
         "3 skirmers left to win; a try brings one at most"},
    };
    for (const Cap& c : caps) {
        const BoxOddsCard::Texts cap = BoxOddsCard::Describe(BoxOdds::Compute(Paid(), c.eligible, c.locked));
        EXPECT_EQ(cap.rows[1][2], c.points);
        EXPECT_EQ(cap.rows[3][2], c.skirmers);
    }
}

TEST(BoxOddsCard, TheVexaBoxInRussianWithNothingLeftToLevel) {
    ShippedTexts ru("ru");
    BoxScriptableObjects vexa = Paid();
    vexa.PriceType = BoxScriptableObjects::PriceTypes::VexaBox;
    const BoxOddsCard::Texts t = BoxOddsCard::Describe(BoxOdds::Compute(vexa, 0, 4));
    EXPECT_EQ(t.rows[0][0], "Шанс 50%") << "its own quarter and the power points' quarter";
    EXPECT_EQ(t.rows[0][1],
              "В среднем 0,5 выпадения \xC2\xB7 60 монет,\nпо 60\xE2\x80\x93"
              "180 за раз");
    EXPECT_EQ(t.rows[0][2], "Их же дают, когда награду некому отдать");
    EXPECT_EQ(t.rows[1][0], "Шанс 0%");
    EXPECT_EQ(t.rows[1][2], "Нет скирмеров ниже 9 уровня:\nвместо очков будут монеты");
    EXPECT_EQ(t.rows[3][0], "Шанс 25%");
    EXPECT_EQ(t.subtitle, GameMultiLang::GetTraduction("odds_vexa_subtitle"));
}

TEST(BoxOddsCard, WordsThatGoWithANumberTakeItsPluralForm) {
    // The shipped tries line, whose count word follows the number: English one/other, Russian
    // one/few/many and a form of its own for fractions.
    struct Case {
        const char* lang;
        const char* number;
        const char* tries;
    } cases[] = {
        {"en", "1", "1 try"},         {"en", "2", "2 tries"},
        {"en", "0", "0 tries"},       {"en", "11", "11 tries"},
        {"en", "21", "21 tries"},     {"ru", "1", "1 попытка"},
        {"ru", "21", "21 попытка"},   {"ru", "101", "101 попытка"},
        {"ru", "2", "2 попытки"},     {"ru", "4", "4 попытки"},
        {"ru", "23", "23 попытки"},   {"ru", "5", "5 попыток"},
        {"ru", "0", "0 попыток"},     {"ru", "11", "11 попыток"},
        {"ru", "12", "12 попыток"},   {"ru", "14", "14 попыток"},
        {"ru", "111", "111 попыток"}, {"ru", "112", "112 попыток"},
        {"ru", "1,5", "1,5 попытки"}, {"ru", "", " попытки"},
        {"en", "0.5", "0.5 tries"},   {"ru", "99999999999999999991", "99999999999999999991 попытка"},
    };
    for (const Case& c : cases) {
        ShippedTexts texts(c.lang);
        const std::string line = BoxOddsCard::Fill("odds_tries", {"50%", c.number});
        EXPECT_EQ(line.substr(line.rfind("\xC2\xB7 ") + 3), c.tries) << c.lang << " " << c.number;
    }

    // A whole expected drop and coin read in the singular; marks that are not plural forms stay as they
    // are, and a missing form falls back to the last one given.
    ShippedTexts en("en");
    BoxScriptableObjects sure = Paid();
    sure.coinChance = 100;
    sure.CoinMax_num = 1;
    sure.CoinChance_values = {1, 1};
    EXPECT_EQ(BoxOddsCard::Describe(BoxOdds::Compute(sure, 2, 25)).rows[0][1],
              "Expected: 1 drop, 1 coin \xC2\xB7 1 each");
    GameMultiLang::Fields["odd"] = "{0:one} {1:a|b} {9:x|y} {0 {:} {0:}";
    EXPECT_EQ(BoxOddsCard::Fill("odd", {"1", "7"}), "one b {9:x|y} {0 {:} ");
    GameMultiLang::Fields["plural_rule"] = "one_few_many_other";
    EXPECT_EQ(BoxOddsCard::Fill("odd", {"3", "2"}), "one b {9:x|y} {0 {:} ");
}

TEST(BoxOddsCard, WhatTheBoxGaveFollowsTheHistory) {
    using Entry = OpeningHistory::Entry;
    using Real = BoxOddsCard::Real;  // openings, then coins, power points, gems, new skirmers
    auto drop = [](DropKind kind, int amount, int skirmer = -1) { return DropReveal{kind, amount, skirmer}; };
    std::vector<Entry> history;
    EXPECT_EQ(BoxOddsCard::RealOf(history, "royal_chest"), Real{}) << "no opening yet: nothing shown";

    OpeningHistory::Add(history,
                        {"royal_chest", 10, {drop(DropKind::Coin, 120), drop(DropKind::PowerPoints, 20, 0)}});
    OpeningHistory::Add(history, {"coin_chest", 20, {drop(DropKind::Coin, 75)}});
    EXPECT_EQ(BoxOddsCard::RealOf(history, "royal_chest"), (Real{1, {120, 20, 0, 0}}));
    EXPECT_EQ(BoxOddsCard::RealOf(history, "gem_chest"), Real{}) << "openings of other boxes do not count";

    // A second royal chest adds to it; every kind summed over that box's openings only.
    OpeningHistory::Add(history,
                        {"royal_chest",
                         30,
                         {drop(DropKind::Coin, 1), drop(DropKind::Gem, 1), drop(DropKind::NewSkirmer, 0, 7),
                          drop(DropKind::PowerPoints, 5, 2), drop(DropKind::NewSkirmer, 0, 8)}});
    EXPECT_EQ(BoxOddsCard::RealOf(history, "royal_chest"), (Real{2, {121, 25, 1, 2}}));
    EXPECT_EQ(BoxOddsCard::RealOf(history, "coin_chest"), (Real{1, {75, 0, 0, 0}}));

    // Once the history has moved past the box's openings (it keeps the last kLimit), they are gone.
    for (size_t i = 0; i < OpeningHistory::kLimit - 1; ++i)
        OpeningHistory::Add(history, {"gem_chest", 50, {}});
    EXPECT_EQ(BoxOddsCard::RealOf(history, "royal_chest"), (Real{1, {1, 5, 1, 2}}))
        << "the newer one is left";
    OpeningHistory::Add(history, {"gem_chest", 60, {drop(DropKind::Gem, 2)}});
    EXPECT_EQ(BoxOddsCard::RealOf(history, "royal_chest"), Real{});
    EXPECT_EQ(BoxOddsCard::RealOf(history, "gem_chest"), (Real{100, {0, 0, 2, 0}}));

    // The line under the amounts, in the number's plural form.
    struct Case {
        const char* lang;
        int openings;
        const char* line;
    } cases[] = {{"en", 1, "last 1 opening"}, {"en", 21, "last 21 openings"}, {"ru", 1, "за 1 открытие"},
                 {"ru", 3, "за 3 открытия"},  {"ru", 11, "за 11 открытий"},   {"ru", 100, "за 100 открытий"}};
    for (const Case& c : cases) {
        ShippedTexts texts(c.lang);
        EXPECT_EQ(BoxOddsCard::Fill("odds_real", {std::to_string(c.openings)}), c.line);
    }
}

}  // namespace
