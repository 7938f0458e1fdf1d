/*
 * Feeds language texts to the loader through test resources and a test store, then compares the
 * static table GameMultiLang::Fields, the logged errors and the store writes with what is
 * expected. One group checks how a single file is parsed, another which language a first or later
 * run picks, and the last reads the en and ru files from the source tree. The table outlives each
 * loader, so a test that fills it itself clears it at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GameMultiLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using namespace std::string_literals;
using Table = std::map<std::string, std::string>;
using coretest::RecordedWrites;
using coretest::RecordingStore;

struct FileCase {
    std::string name;
    std::optional<std::string> file;  // nullopt: there is no file
    Table expected;
    size_t errors = 0;
    std::vector<std::string> errorMentions = {};  // each must appear in the error lines
};

// Two literals depend on C++ details. The NUL case needs the s suffix, because a plain literal
// would be cut at the NUL when turned into a std::string. The byte-order mark before first=1 is a
// literal of its own, because the f would otherwise be read as another hex digit of \xBF.
std::vector<FileCase> FileCases() {
    const std::string megabyte(1 << 20, 'x');
    return {
        {"text may hold '='", "A=B=C", {{"A", "B=C"}}},
        {"nothing is trimmed", " A = b ", {{" A ", " b "}}},
        {"leading '=' is the empty key", "=empty key\nk=", {{"", "empty key"}, {"k", ""}}},
        {"'#' starts a comment only at the very start", "#c=1\n #c=2", {{" #c", "2"}}},
        {"\\n breaks a text but not a key", "t=a\\nb\\n\nk\\ny=v", {{"t", "a\nb\n"}, {"k\\ny", "v"}}},
        {"a backslash pair before n", "t=\\\\n", {{"t", "\\\n"}}},
        {"LF line ends", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        {"CR LF line ends give the same table", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"a lone CR stays in the line", "a=1\rb=2\nc=3", {{"a", "1\rb=2"}, {"c", "3"}}},
        {"only the CR next to the LF goes", "a=1\r\r\nb=2\r", {{"a", "1\r"}, {"b", "2\r"}}},
        {"empty lines and lines without '=' are skipped", "\n\nplain words\n\r\nk=v\n\n", {{"k", "v"}}},
        {"an empty file", "", {}},
        {"a duplicate key stops at its line",
         "a=1\nb=2\n\na=3\nc=4",
         {{"a", "1"}, {"b", "2"}},
         1,
         {"Languages/xx", "line 4", "\"a\""}},
        {"keys compare exactly", "Key=1\nkey=2\nkey =3", {{"Key", "1"}, {"key", "2"}, {"key ", "3"}}},
        {"a missing file leaves the table empty", std::nullopt, {}, 1, {"Languages/xx"}},
        {"invalid UTF-8 reads as U+FFFD and is reported once",
         "a=\xff\xfe\nb=ok\nc=\xc3",
         {{"a", "\xEF\xBF\xBD\xEF\xBF\xBD"}, {"b", "ok"}, {"c", "\xEF\xBF\xBD"}},
         1,
         {"line 1"}},
        {"a NUL byte is kept", "a=x\0y\nb=2"s, {{"a", "x\0y"s}, {"b", "2"}}, 1, {"line 1"}},
        {"a line of a megabyte",
         "big=" + megabyte + "\n" + megabyte + "\nafter=1",
         {{"big", megabyte}, {"after", "1"}}},
        {"a byte-order mark at the start is skipped",
         "\xEF\xBB\xBF"
         "first=1\nsecond=2",
         {{"first", "1"}, {"second", "2"}}},
        {"a comment after a byte-order mark is still a comment", "\xEF\xBB\xBF#x=1\ny=2", {{"y", "2"}}},
        {"Cyrillic text", "title=Настройки\nназвание=Ящик", {{"title", "Настройки"}, {"название", "Ящик"}}},
    };
}

TEST(LanguageFile, EveryLineRuleAndFailure) {
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        vx::TestServices services;
        services.store.SetString("_language", "xx");
        services.store.SetInt("_language_index", 1);
        if (c.file) services.resources.Set("Languages/xx", *c.file);
        // An entry from an earlier language is planted, so a loader that merged into the table
        // instead of replacing it would fail, also in the rows where the file is missing or empty.
        GameMultiLang::Fields = {{"stale", "from the last language"}};

        GameMultiLang loader;
        loader.LoadLanguage();

        EXPECT_TRUE(GameMultiLang::Fields == c.expected)
            << "got " << GameMultiLang::Fields.size() << " entries";
        const std::vector<std::string> errors = services.log.Errors();
        EXPECT_EQ(errors.size(), c.errors);
        for (const std::string& mention : c.errorMentions) {
            bool found = false;
            for (const std::string& e : errors) found = found || e.find(mention) != std::string::npos;
            EXPECT_TRUE(found) << "no error line mentions " << mention;
        }
        EXPECT_EQ(services.store.GetInt("_language_index", -1), 1);  // present: left alone
    }
    // Fields is static and would carry the last row's texts into the next test.
    GameMultiLang::Fields.clear();
}

// An unknown key comes back as its own text and is logged, so a missing translation shows on
// screen and in the log. The known key goes first to prove that a successful lookup logs nothing.
TEST(LanguageFile, AMissingKeyIsLoggedAndShownAsItself) {
    coretest::LanguageFixture lang;
    EXPECT_EQ(GameMultiLang::GetTraduction("greet"), "Hello");
    EXPECT_TRUE(lang.services.log.Errors().empty());
    EXPECT_EQ(GameMultiLang::GetTraduction("you do not have an internet connection!"),
              "you do not have an internet connection!");
    EXPECT_EQ(lang.services.log.Errors(),
              std::vector<std::string>{
                  "There is no key with name: [you do not have an internet connection!] in your text files"});
}

// A scene holding only the language loader, so its creation step runs as in the game.
void LoadLanguageScene() {
    // Load alone runs the component's creation step, which picks the language and reads the file;
    // no frame is needed. The engine is local and gone on return, so the tests look at what
    // outlives it: the store, the log and the static table.
    vx::Engine engine([](vx::Scene& s) { s.Create("GameMultiLang")->Add<GameMultiLang>(); });
    engine.Load();
}

// With no Save and no _language in the store, the device code decides two separate things: the
// game language and langReference. Japanese gives en with sng, German en with zarubej, so the
// second can't be worked out from the first.
TEST(LanguageChoice, FirstRunChoosesFromTheDeviceLanguage) {
    struct Case {
        const char* device;
        int index;
        const char* language;
        const char* reference;
    };
    // Region suffixes must not matter: ru_RU.UTF-8 gives the same result as ru, and pt-BR the same
    // as pt, although the separators differ. An empty code and codes such as zh fall back to en
    // with sng.
    const Case cases[] = {
        {"de", 0, "en", "zarubej"},      {"ja", 0, "en", "sng"},        {"uk", 1, "ru", "sng"},
        {"ru", 1, "ru", "sng"},          {"be", 1, "ru", "sng"},        {"en", 0, "en", "zarubej"},
        {"fr", 0, "en", "zarubej"},      {"pt", 0, "en", "zarubej"},    {"es", 0, "en", "zarubej"},
        {"it", 0, "en", "zarubej"},      {"", 0, "en", "sng"},          {"zh", 0, "en", "sng"},
        {"ru_RU.UTF-8", 1, "ru", "sng"}, {"pt-BR", 0, "en", "zarubej"}, {"kk", 0, "en", "sng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("device language ") + c.device);
        vx::TestServices services;
        RecordedWrites recorded(services, c.device);
        RecordingStore& store = recorded.store;
        services.resources.Set("Languages/en", "hello=Hello");
        services.resources.Set("Languages/ru", "hello=Привет");

        LoadLanguageScene();

        const std::vector<std::string> expected = {
            "int _language_index=" + std::to_string(c.index),
            std::string("string _language=") + c.language,
            std::string("string langReference=") + c.reference,
        };
        EXPECT_EQ(store.writes, expected);
        EXPECT_EQ(GameMultiLang::GetTraduction("hello"), c.index == 1 ? "Привет" : "Hello");
        EXPECT_TRUE(services.log.Errors().empty());
    }
    GameMultiLang::Fields.clear();
}

// On a first run the device code de would give index 0, en and zarubej. The stored values differ
// from these in all three, so a fresh choice would be visible.
TEST(LanguageChoice, ALaterRunKeepsTheStoredLanguageWhateverTheDevice) {
    vx::TestServices services;
    RecordedWrites recorded(services, "de");
    RecordingStore& store = recorded.store;
    services.resources.Set("Languages/en", "hello=Hello");
    services.resources.Set("Languages/ru", "hello=Привет");
    services.store.SetString("Save", "{}");
    services.store.SetString("_language", "ru");
    services.store.SetInt("_language_index", 1);
    services.store.SetString("langReference", "sng");

    LoadLanguageScene();

    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(services.store.GetString("langReference"), "sng");
    EXPECT_EQ(GameMultiLang::GetTraduction("hello"), "Привет");
    GameMultiLang::Fields.clear();
}

// A Save key marks this as a later run, so no language is chosen from the device and _language
// stays absent. The path then ends after the slash and finds no file, even though Languages/en
// exists.
TEST(LanguageChoice, ASaveWithoutAStoredLanguageFindsNoFileAndShowsKeys) {
    vx::TestServices services;
    RecordedWrites recorded(services);
    RecordingStore& store = recorded.store;
    services.resources.Set("Languages/en", "hello=Hello");
    services.store.SetString("Save", "{}");

    LoadLanguageScene();

    // The absent index is filled with 0, while the code and langReference stay unwritten.
    EXPECT_EQ(store.writes, std::vector<std::string>{"int _language_index=0"});
    EXPECT_TRUE(GameMultiLang::Fields.empty());
    // ASSERT, because the next line takes the first error and would read past the end of an empty
    // list.
    ASSERT_EQ(services.log.Errors().size(), 1u);
    EXPECT_NE(services.log.Errors()[0].find("\"Languages/\""), std::string::npos);
    EXPECT_EQ(GameMultiLang::GetTraduction("hello"), "hello");
}

// The chosen code must reach the file lookup without a round trip through the store, since reading
// it back here would find nothing.
TEST(LanguageChoice, AFirstRunOnAStoreThatRefusesWritesStillShowsTheChosenLanguage) {
    vx::TestServices services;
    services.device = vx::FixedDeviceInfo("ru");
    services.resources.Set("Languages/ru", "hello=Привет");
    services.store.failWrites = true;

    LoadLanguageScene();

    EXPECT_FALSE(services.store.HasKey("_language"));
    EXPECT_EQ(GameMultiLang::GetTraduction("hello"), "Привет");
    GameMultiLang::Fields.clear();
}

// The game's own language files.
Table LoadRealFile(const std::string& code, vx::CaptureLog& log) {
    vx::FileResources files(std::string(VX_SOURCE_DIR) + "/content", &log);
    const std::optional<std::string> text = files.LoadText("Languages/" + code);
    EXPECT_TRUE(text.has_value()) << "no file for " << code;
    Table table;
    if (text) GameMultiLang::ParseLanguageFile(*text, "Languages/" + code, table);
    return table;
}

TEST(LanguageFiles, EnglishAndRussianHoldTheSameKeysAndEveryKeyTheGameUses) {
    vx::TestServices services;
    const Table en = LoadRealFile("en", services.log);
    const Table ru = LoadRealFile("ru", services.log);
    // front() needs a non-empty list. The message of a passing EXPECT is not evaluated, so it is
    // called just when there is an error.
    EXPECT_TRUE(services.log.Errors().empty())
        << services.log.Errors().front();  // no duplicates, clean UTF-8

    // The keys are compared without their texts, which differ by language. A key present in one
    // file alone makes the sets unequal.
    std::set<std::string> enKeys, ruKeys;
    for (const auto& [k, v] : en) enKeys.insert(k);
    for (const auto& [k, v] : ru) ruKeys.insert(k);
    EXPECT_EQ(enKeys, ruKeys);

    const char* used[] = {
        "insufficient_coins",
        "insufficient_coins!",
        "insufficient_gems",
        "insufficient_power_points",
        "internet_not_working",
        "you do not have an internet connection!",
        "items_remaining",
        "bonuses_remaining",
        "on",
        "off",
        "power",
        "power_level",
        "skirmersTitle",
        "Support",
        "DamageDealer",
        "Hybrid",
        "Tank",
        "Assassin",
        "Common",
        "Rare",
        "SuperRare",
        "Epic",
        "Mythic",
        "Legendary",
        "Chromatic",
        "title_main",
        "title_shop",
        "title_inventory",
        "title_info",
        "title_settings",
        "title_bonuses",
        "title_login",
        "menu_shop",
        "menu_inventory",
        "menu_settings",
        "menu_bonuses",
        "menu_close",
        "btn_back",
        "btn_home",
        "btn_open",
        "featured_box",
        "featured_box_hint",
        "settings_music",
        "settings_effects",
        "settings_language",
        "settings_language_pick",
        "settings_reset",
        "settings_quit",
        "reset_title",
        "reset_text",
        "quit_title",
        "quit_text",
        "yes",
        "no",
        "ok",
        "cancel",
        "lang_en",
        "lang_ru",
        "bonuses_none",
        "login_name_hint",
        "toast_welcome",
        "player_level",
        "version",
    };
    // Equal key sets would not reveal a key that both files lack, so each listed key is looked up
    // in both.
    for (const char* key : used) {
        // count goes first because at throws on an absent key.
        EXPECT_TRUE(en.count(key) && !en.at(key).empty()) << "en lacks " << key;
        EXPECT_TRUE(ru.count(key) && !ru.at(key).empty()) << "ru lacks " << key;
    }
    for (const Table* t : {&en, &ru}) {
        EXPECT_EQ(t->at("lang_en"), "English");
        EXPECT_EQ(t->at("lang_ru"), "Русский");
    }
    EXPECT_EQ(ru.at("insufficient_coins"), "Недостаточно монет");
    EXPECT_EQ(ru.at("items_remaining"), "Осталось предметов");
}

}  // namespace
