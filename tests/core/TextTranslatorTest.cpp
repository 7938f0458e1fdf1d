/*
 * Builds small scenes holding a label and a translator, lets the engine wake them, and compares
 * the label's text and the logged errors with what the key should give. A translation runs from
 * the fixture's language text through the component's key, or the arguments of a Translate call,
 * into the text component beside it. The fixture is declared before the engine in each test, so it
 * exists when Load wakes the scene and outlives the engine. The two translators differ on the
 * empty key: one leaves the authored text, the other looks it up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/StyledTextTranslator.h"
#include "core/TextTranslator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreTestSupport.h"

namespace {

// One translated label with an authored text.
struct LabelScene {
    // Both pointers are null until Build runs, and they refer to components of the scene, so they
    // are of use only while the engine lives.
    TextTranslator* translator = nullptr;
    vx::Text* text = nullptr;
    std::string key;
    explicit LabelScene(std::string k) : key(std::move(k)) {}
    // Runs from the engine's scene callback. The key is set after the component is added, which is
    // early enough because the translation is expected from Load onwards.
    void Build(vx::Scene& s) {
        vx::GameObject* label = s.Create("Label");
        text = label->Add<vx::Text>();
        text->text = "authored";
        translator = label->Add<TextTranslator>();
        translator->key = key;
    }
};

// A caption shows its translation from the moment its object wakes (so a screen switched on during a
// frame is never drawn with raw keys), again on its first frame, and a missing key is logged once.
TEST(TextTranslator, WakingShowsTheKeysTextAndAnEmptyKeyKeepsTheAuthoredText) {
    struct Case {
        const char* key;
        const char* shown;
        // Errors counted after waking and one frame together, so a missing key that was reported
        // at both moments would give 2 and fail.
        size_t errors;
    };
    // The empty key is not looked up and logs nothing, while a key with no entry is shown as it
    // stands and logged.
    const Case cases[] = {{"greet", "Hello", 0}, {"", "authored", 0}, {"absent", "absent", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + c.key);
        coretest::LanguageFixture lang;
        LabelScene built(c.key);
        vx::Engine engine([&](vx::Scene& s) { built.Build(s); });
        engine.Load();
        EXPECT_EQ(built.text->text, c.shown);  // before the first frame
        engine.Frame(coretest::kFrame);
        EXPECT_EQ(built.text->text, c.shown);
        EXPECT_EQ(lang.services.log.Errors().size(), c.errors);
    }
}

TEST(TextTranslator, EveryFormatLeavesTheKeyAlone) {
    struct Case {
        const char* name;
        std::function<void(TextTranslator&)> call;
        const char* shown;
    };
    // The type of the second argument decides the result: true shows the raw key, false leaves the
    // label alone, and a number follows the translation after a space, so 5 gives "Hello 5". In
    // the sized form the last text is taken literally, which is why "greet" stays "greet" although
    // the table has it.
    const Case cases[] = {
        {"lookup", [](TextTranslator& t) { t.Translate("greet"); }, "Hello"},
        {"untranslated", [](TextTranslator& t) { t.Translate("greet", true); }, "greet"},
        {"not shown", [](TextTranslator& t) { t.Translate("greet", false); }, "authored"},
        {"with a value", [](TextTranslator& t) { t.Translate("greet", 5); }, "Hello 5"},
        {"with a negative value", [](TextTranslator& t) { t.Translate("greet", -12); }, "Hello -12"},
        {"sized and coloured",
         [](TextTranslator& t) { t.Translate(20, "#D2D2D2", "power", 25, "white", "3"); },
         "<size=20><color=#D2D2D2>Power</color></size> <size=25><color=white>3</color></size>"},
        {"sized: only the key is translated",
         [](TextTranslator& t) { t.Translate(40, "white", "skirmersTitle", 40, "#55CAFC", "greet"); },
         "<size=40><color=white>Skirmers</color></size> <size=40><color=#55CAFC>greet</color></size>"},
        {"rarity count", [](TextTranslator& t) { t.Translate("Epic", "3/5", "skirmersTitle"); },
         "Epic: 3/5 Skirmers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coretest::LanguageFixture lang;
        // With an empty key, waking and the first frame leave "authored" in place, so whatever the
        // label shows later comes from the call under test.
        LabelScene built("");
        vx::Engine engine([&](vx::Scene& s) { built.Build(s); });
        engine.Load();
        engine.Frame(coretest::kFrame);
        c.call(*built.translator);
        EXPECT_EQ(built.text->text, c.shown);
        // Translate shows a text without storing its key in the component.
        EXPECT_EQ(built.translator->key, "");
        EXPECT_TRUE(lang.services.log.Errors().empty());
    }
}

// The missing text is met on waking and again in three different Translate forms, yet a single
// error is expected for all of it.
TEST(TextTranslator, WithoutATextOnItsObjectItLogsOnceAndDoesNothing) {
    coretest::LanguageFixture lang;
    TextTranslator* translator = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        translator = s.Create("Bare")->Add<TextTranslator>();
        translator->key = "greet";
    });
    engine.Load();
    engine.Frame(coretest::kFrame);
    translator->Translate("greet", 5);
    translator->Translate("greet", true);
    translator->Translate("Epic", "1/2", "skirmersTitle");
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(lang.services.log.Errors().size(), 1u);
    EXPECT_NE(lang.services.log.Errors()[0].find("/Bare"), std::string::npos);
}

TEST(StyledTextTranslator, LooksUpEvenTheEmptyKey) {
    struct Case {
        const char* file;
        const char* key;
        const char* shown;
        size_t errors;
    };
    // A line that starts with the equals sign defines the empty key. In the last row no such line
    // exists, so the authored text is replaced by the key itself, which is empty, and one error is
    // logged.
    const Case cases[] = {
        {"greet=Hello\n", "greet", "Hello", 0},
        {"greet=Hello\n=the empty key\n", "", "the empty key", 0},
        {"greet=Hello\n", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "' in " + c.file);
        coretest::LanguageFixture lang(c.file);
        vx::Text* text = nullptr;
        vx::Engine engine([&](vx::Scene& s) {
            vx::GameObject* label = s.Create("Styled");
            text = label->Add<vx::Text>();
            text->text = "authored";
            label->Add<StyledTextTranslator>()->key = c.key;
        });
        engine.Load();
        engine.Frame(coretest::kFrame);
        EXPECT_EQ(text->text, c.shown);
        const std::vector<std::string> errors = lang.services.log.Errors();
        // The index below needs a matching count, so a mismatch ends the test here.
        ASSERT_EQ(errors.size(), c.errors);
        if (c.errors) {
            // The key is printed between the brackets, so an empty key leaves them empty.
            EXPECT_EQ(errors[0], "There is no key with name: [] in your text files");
        }
    }
}

}  // namespace
