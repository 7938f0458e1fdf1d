// The shop's content files: the game's own files load clean, and every kind of fault is named as
// FILE:ENTRY.FIELD (the entry by its name where it has a usable one) without a crash, keeping only the
// entries without faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ShopCatalogue.h"
#include "platform/services/Resources.h"

namespace {

// Looks for a part of a message, so an expected text may stop at the field name where the exact
// wording is not being tested. It does not notice additional problems.
bool Says(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(ShopCatalogueTest, TheGamesOwnOffersAndBonusesLoadWithTradesEachWayAndAVideoForEachCurrency) {
    // Reads the real content folder of the source tree, so a bad edit to those files fails here.
    vx::FileResources content(std::string(VX_SOURCE_DIR) + "/content");
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    // The first problem is read only if Load fails, and relies on a failed load having named at
    // least one.
    ASSERT_TRUE(ShopCatalogue::Load(content, offers, bonuses, problems)) << problems.front();
    int trades[2] = {0, 0}, videos[2] = {0, 0};
    // The currency's enum value is used as the index, so it has to stay 0 or 1; advert offers go
    // to one pair of counters and plain trades to the other.
    for (const auto& o : offers) (o.advert ? videos : trades)[static_cast<int>(o.costType)]++;
    EXPECT_GE(trades[0], 2);
    EXPECT_GE(trades[1], 2);
    EXPECT_GE(videos[0], 1);
    EXPECT_GE(videos[1], 1);
    ASSERT_GE(bonuses.size(), 3u);
    for (const auto& b : bonuses) {
        EXPECT_EQ(b.url.find('?'), std::string::npos) << "no tracking parameters: " << b.url;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test of the prefix.
        EXPECT_EQ(b.url.rfind("https://", 0), 0u) << b.url;
    }
}

TEST(ShopCatalogueTest, EveryFaultOfAnOfferIsNamedAndOnlyGoodOffersAreKept) {
    // Most entries carry their own fault. The second "fine" and "bad name!" have no usable name,
    // so they are reported by index, as offers[1] and offers[8]. 2147483648 is one more than the
    // largest int. "video" leaves out `give` and is still good because it is an advert, whereas
    // "nogive" is not.
    const std::string text = R"({"offers": [
        {"name": "fine", "give": 10, "get": 100, "costType": "coin"},
        {"name": "fine", "give": 10, "get": 100, "costType": "coin"},
        {"name": "neg", "give": -1, "get": 100, "costType": "gem"},
        {"name": "big", "give": 1, "get": 2147483648, "costType": "gem"},
        {"name": "frac", "give": 1.5, "get": 1, "costType": "gem"},
        {"name": "nogive", "get": 3, "costType": "gem"},
        {"name": "video", "get": 3, "costType": "gem", "advert": true},
        {"name": "kind", "give": 1, "get": 1, "costType": "coins", "advert": "yes"},
        {"name": "bad name!", "give": 1, "get": 0, "costType": "gem", "gvie": 3},
        7
    ], "extra": 1})";
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<std::string> problems;
    // The result is false as soon as something is wrong, yet the good entries are still delivered.
    EXPECT_FALSE(ShopCatalogue::ParseOffers(text, "Shop/offers.json", offers, problems));
    for (const char* line : {
             "Shop/offers.json:offers[1].name: \"fine\" is already the name of offers[0]",
             "Shop/offers.json:neg.give: must be a whole number from 0 to 2147483647, not -1",
             "Shop/offers.json:big.get: must be a whole number from 1 to 2147483647, not 2147483648",
             "Shop/offers.json:frac.give:",
             "Shop/offers.json:nogive.give: is missing",
             "Shop/offers.json:kind.costType: must be \"gem\" or \"coin\"",
             "Shop/offers.json:kind.advert: must be true or false",
             "Shop/offers.json:offers[8].name:",
             "Shop/offers.json:offers[8].get:",
             "Shop/offers.json:offers[8].gvie: is not a field",
             "Shop/offers.json:offers[9]: must be an object",
             "Shop/offers.json:extra: is not a field the game knows",
         })
        EXPECT_TRUE(Says(problems, line)) << line;
    // Of ten entries two survive: the first "fine" and "video". The later duplicate is the one
    // dropped, not the one that had the name first.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].name, "fine");
    EXPECT_EQ(offers[1].name, "video");
    EXPECT_TRUE(offers[1].advert);
    EXPECT_EQ(offers[1].costType, cost_Type::gem);
}

TEST(ShopCatalogueTest, EveryFaultOfABonusIsNamed) {
    // The `json` delimiter is needed because the script link contains a parenthesis followed by a
    // quote, which would end a plain raw string in the middle of the text.
    const std::string text = R"json({"bonuses": [
        {"name": "ok", "youtube": false, "url": "https://example.org/", "url_rus": "", "url_eng": "", "gem_value": 5},
        {"name": "tube", "youtube": true, "url": "https://example.org/", "gem_value": 5},
        {"name": "link", "url": "javascript:alert(1)", "gem_value": 5},
        {"name": "gems", "url": "https://example.org/", "gem_value": -5}
    ]
})json";
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    EXPECT_FALSE(ShopCatalogue::ParseBonuses(text, "Shop/bonuses.json", bonuses, problems));
    for (const char* line :
         {"Shop/bonuses.json:tube.url_rus: is missing", "Shop/bonuses.json:tube.url_eng: is missing",
          "Shop/bonuses.json:link.url: must be an http or https link",
          "Shop/bonuses.json:gems.gem_value: must be a whole number from 0"})
        EXPECT_TRUE(Says(problems, line)) << line;
    // "ok" is kept although its regional links are empty: they are demanded only when `youtube` is
    // true, as "tube" shows.
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses[0].name, "ok");
}

TEST(ShopCatalogueTest, FilesThatAreNotTheExpectedJsonSaySoWithoutACrash) {
    // The cases go from text that does not parse, through a wrong outer shape, to an empty list.
    // The \xff byte is not valid UTF-8, and the 5000 open brackets check that deep nesting ends in
    // a message and not in an exhausted stack.
    struct Case {
        std::string text, says;
    } cases[] = {
        {"", "Shop/offers.json: is not valid JSON"},
        {"{\"offers\": [", "Shop/offers.json: is not valid JSON"},
        {"{\"offers\": \"x\xff\"}", "Shop/offers.json: is not valid JSON"},
        {"[1, 2]", "Shop/offers.json: must be an object {\"offers\": [...]}, not a list"},
        {"{\"offers\": {}}", "Shop/offers.json:offers: must be a list of entries, not an object"},
        {"{\"offers\": []}", "Shop/offers.json:offers: needs at least 1 entry, has 0"},
        {std::string(5000, '['), "Shop/offers.json: is not valid JSON"},
    };
    for (const Case& c : cases) {
        std::vector<shopElement_Scriptableobj> offers;
        std::vector<std::string> problems;
        EXPECT_FALSE(ShopCatalogue::ParseOffers(c.text, "Shop/offers.json", offers, problems));
        // The guard matters because the list may be empty in just the failure this message is
        // meant to explain.
        EXPECT_TRUE(Says(problems, c.says)) << c.says << " <- " << (problems.empty() ? "" : problems[0]);
    }
    vx::FixtureResources none;
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    // Both files are reported, so a failure on the offers must not stop the bonuses from being
    // tried.
    EXPECT_FALSE(ShopCatalogue::Load(none, offers, bonuses, problems));
    EXPECT_TRUE(Says(problems, "Shop/offers.json: cannot be read"));
    EXPECT_TRUE(Says(problems, "Shop/bonuses.json: cannot be read"));
}

}  // namespace
