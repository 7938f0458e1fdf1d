// The odds card's lines in the shipped English and Russian texts: numbers, the cap explained in one
// line for each case, and the VexaBox's coin fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "boxes/BoxOddsCard.h"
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
    // Two skirmers can still take points and 25 are left to win. The rows are coins, power points,
    // gems and new skirmers, each with its chance, its expectation and its note.
    const BoxOddsCard::Texts t = BoxOddsCard::Describe(BoxOdds::Compute(Paid(), 2, 25));
    EXPECT_EQ(t.rows[0][0], "50.5% a try \xC2\xB7 2 tries");
    // Two tries at 51/101 give 1.0099 drops; times 120, the middle of 60 to 180, that is about 121
    // coins.
    EXPECT_EQ(t.rows[0][1],
              "Expected: 1.01 drops, 121 coins \xC2\xB7 60\xE2\x80\x93"
              "180 each");
    EXPECT_EQ(t.rows[0][2], "Every try counts");
    EXPECT_EQ(t.rows[1][2], "Only the first 2 of 3 tries count: one a skirmer below level 9");
    EXPECT_EQ(t.rows[2][0], "0.99% a try \xC2\xB7 1 try") << "chance 0 still succeeds once in 101";
    // With a single try, the expected number and the chance of at least one are the same 41/101,
    // shown once as 0.41 and once as 40.6%.
    EXPECT_EQ(t.rows[3][1], "Expected: 0.41 \xC2\xB7 at least one: 40.6%");
    EXPECT_EQ(t.rows[3][2], "25 skirmers left to win; a try brings one at most");

    struct Cap {
        int eligible, locked;
        const char* points;
        // The notes depend on how the 3 power point tries compare with the eligible skirmers (one,
        // more than 3, none) and on how many are locked (one, none, several).
        const char* skirmers;
    } caps[] = {
        {1, 1, "Only the first of 3 tries counts: you have one skirmer below level 9",
         "One skirmer is left to win"},
        {5, 0, "A skirmer below level 9 gets points once a box at most",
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
    // Each of the four drops is picked a quarter of the time. With nobody to give points to, that
    // quarter goes to coins: 25% + 25% = 50%, and the power points row falls to 0%.
    EXPECT_EQ(t.rows[0][0], "Шанс 50%") << "its own quarter and the power points' quarter";
    // Half a drop times the middle value of 120 gives 60 coins; the Russian text writes 0,5 with a
    // comma.
    EXPECT_EQ(t.rows[0][1],
              "В среднем: 0,5 шт., монет 60 \xC2\xB7 по 60\xE2\x80\x93"
              "180");
    EXPECT_EQ(t.rows[0][2], "Их же дают, когда награду некому отдать");
    EXPECT_EQ(t.rows[1][0], "Шанс 0%");
    EXPECT_EQ(t.rows[1][2], "Нет скирмеров ниже 9 уровня: вместо очков будут монеты");
    EXPECT_EQ(t.rows[3][0], "Шанс 25%");
    EXPECT_EQ(t.subtitle, GameMultiLang::GetTraduction("odds_vexa_subtitle"));
}

}  // namespace
