// The build's scan of the sources for the translation keys the code looks up: which call arguments
// are keys, and what must not be taken for one.
#include <gtest/gtest.h>

#include "tools/keyscan/CodeKeyScanner.h"

namespace {

std::vector<std::string> Keys(const std::string& source) {
    std::vector<std::string> out;
    for (const CodeKeyScanner::Use& u : CodeKeyScanner::Scan(source, "f.cpp")) out.push_back(u.key);
    return out;
}

}  // namespace

TEST(CodeKeyScanner, TakesTheKeyArgumentsOfEachLookup) {
    struct Case {
        const char* source;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {R"(gm->toast->Pop("insufficient_gems");)", {"insufficient_gems"}},
        {R"(toast->Pop(gems ? "insufficient_gems" : "insufficient_coins!");)",
         {"insufficient_gems", "insufficient_coins!"}},
        {R"(Refuse("insufficient_power_points"); x = GameMultiLang::GetTraduction("odds_title");)",
         {"insufficient_power_points", "odds_title"}},
        {R"(t->Translate(on ? "on" : "off"); t->Translate("power_level", 5);)", {"on", "off", "power_level"}},
        {R"(t->Translate("shown as it is", true);)", {}},
        {R"(t->Translate(rarity, std::to_string(n), "skirmersTitle");)", {"skirmersTitle"}},
        {R"(t->Translate(20, "#D9D9DD", "power_level", 25, "white", std::to_string(level));)",
         {"power_level"}},
        {R"(Translated(Place(row, "caption", Top, {0, 0}, {10, 10}), "shop_hint", kBody, true, kGold);)",
         {"shop_hint"}},
        // Keys made from content, and captions that keep their authored text, are not the code's.
        {R"(t->Translate("box_" + def.name); Translated(obj, "", kTitle);)", {}},
        // Comments, raw strings and declarations are no calls.
        {"// Pop(\"commented\")\n/* Refuse(\"also\") */ auto s = R\"(Pop(\"raw\"))\"; void Pop(const char* "
         "key);",
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.source), c.keys) << c.source;
}

TEST(CodeKeyScanner, NamesTheLineOfEachUse) {
    const auto uses =
        CodeKeyScanner::Scan("int a;\n/* two\nlines */\nPop(\n  \"late\");\n", "economy/shop.cpp");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], (CodeKeyScanner::Use{"late", "economy/shop.cpp", 5}));
}
