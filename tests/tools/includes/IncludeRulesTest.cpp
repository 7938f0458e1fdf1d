// The build's check of the include rules: which includes break which rule, how a broken one is named,
// and what a faulty table gets. The real table is held to the rules the code base keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/includes/IncludeRules.h"

namespace {

const char* const kTable = R"(# a small tree
layer base/low
layer base/mid   # comment after a rule
layer base/top
only base : base
never game : front app
order game/low game/mid game/top
)";

// A table that fails to parse is reported here, and the caller goes on with default-constructed
// rules instead of dereferencing an empty optional.
IncludeRules Rules(const char* table = kTable) {
    std::vector<std::string> errors;
    std::optional<IncludeRules> rules = IncludeRules::Parse(table, "rules.txt", errors);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return rules.value_or(IncludeRules());
}

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// notice that through their own checks.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(IncludeRules, EachIncludeIsHeldToTheRulesOfTheFileThatMakesIt) {
    const IncludeRules rules = Rules();
    struct Case {
        const char* path;
        const char* include;
        const char* broken;  // what the line says after the include, or null: allowed
    };
    const Case cases[] = {
        {"base/mid/A.cpp", "base/low/B.h", nullptr},
        {"base/mid/A.cpp", "base/mid/C.h", nullptr},
        {"base/mid/sub/A.cpp", "base/low/B.h", nullptr},
        {"base/low/A.h", "base/mid/C.h",
         "is in base/mid, a layer above base/low (rules.txt:3: a layer includes only itself and the layers "
         "listed before it)"},
        {"base/mid/A.cpp", "base/top/T.h", "is in base/top, a layer above base/mid (rules.txt:4:"},
        {"base/top/A.cpp", "base/new/N.h", "is in no layer (rules.txt gives its folder none)"},
        {"base/low/A.cpp", "game/G.h", "is outside what the rule allows (rules.txt:5: only base : base)"},
        {"game/A.cpp", "base/top/T.h", nullptr},
        {"game/sub/A.cpp", "game/other/O.h", nullptr},
        {"game/A.cpp", "front/Kit.h",
         "is in a folder the rule forbids (rules.txt:6: never game : front app)"},
        {"game/A.cpp", "app/lib/Main.h", "is in a folder the rule forbids"},
        {"game/A.cpp", "frontier/F.h", nullptr},  // a folder is matched whole, not by its first letters
        {"front/A.cpp", "app/X.h", nullptr},      // no rule for front/
        {"game/top/A.cpp", "game/low/L.h", nullptr},
        {"game/mid/sub/A.cpp", "game/mid/M.h", nullptr},
        {"game/low/A.cpp", "game/mid/M.h",
         "is in game/mid, above game/low in the order (rules.txt:7: order game/low game/mid game/top)"},
        {"game/mid/A.h", "game/top/sub/T.h", "is in game/top, above game/mid in the order (rules.txt:7:"},
        {"game/low/A.cpp", "game/lower/X.h", nullptr},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("#include <vector>\n#include \"") + c.include + "\"\n";
        const std::vector<std::string> lines = rules.Check(c.path, source);
        SCOPED_TRACE(std::string(c.path) + " includes " + c.include);
        if (c.broken == nullptr) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        // An assertion that stops the test, since lines[0] is read next. It also fixes that one
        // bad include gives one message.
        ASSERT_EQ(lines.size(), 1u);
        const std::string head = std::string(c.path) + ":2: include rule broken: \"" + c.include + "\" ";
        // The head is compared exactly, so path, line number and quoted include must all match;
        // only the reason after it is matched loosely.
        EXPECT_EQ(lines[0].substr(0, head.size()), head);
        EXPECT_NE(lines[0].find(c.broken), std::string::npos) << lines[0];
    }
}

TEST(IncludeRules, AFileBesideTheLayersInNoneOfThemIsNamed) {
    // The source is empty, so the message can come only from the file's own place: base/extra lies
    // under base, next to the layers, but in none. It therefore carries no line number, unlike the
    // messages about includes.
    const std::vector<std::string> lines = Rules().Check("base/extra/X.h", "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "base/extra/X.h: include rule broken: the file is in no layer; give its folder a layer "
              "line in rules.txt");
}

TEST(IncludeRules, OnlyLiveQuotedIncludesCountAndTheirLinesAreRight) {
    const char* source = R"(// #include "commented/out.h"
#include <system.h>
  #  include "a/one.h"
/* #include "in/block.h"
   #include "still/block.h" */ int x;
const char* s = "#include \"in/string.h\" /*";
const char* r = R"x(
#include "in/raw.h"
)x";
#include "b/two.h" // trailing comment
int y = 1'000;
#include "c/three.h"
)";
    EXPECT_EQ(IncludeRules::QuotedIncludes(source),
              (std::vector<IncludeRules::Include>{{"a/one.h", 3}, {"b/two.h", 10}, {"c/three.h", 12}}));
}

TEST(IncludeRules, AFaultyTableIsRefusedWithOneLineAFault) {
    const char* table = R"(layer base/low
layer base/low
layer a b
rule x : y
only base y
never : app
never game :
layer ../up
order game/low
order game/low game/top game/low
)";
    std::vector<std::string> errors;
    EXPECT_FALSE(IncludeRules::Parse(table, "rules.txt", errors).has_value());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "rules.txt:2: base/low is already a layer (line 1)",
                          "rules.txt:3: a layer line names one folder",
                          "rules.txt:4: unknown rule \"rule\" (layer, only, never or order)",
                          "rules.txt:5: write only FOLDER... : FOLDER...",
                          "rules.txt:6: both sides of ':' name at least one folder",
                          "rules.txt:7: both sides of ':' name at least one folder",
                          "rules.txt:8: \"../up\" is not a folder path from the root",
                          "rules.txt:9: an order line names at least two folders",
                          "rules.txt:10: game/low stands twice in the order",
                      }));
    // Emptied so that the next comparison sees only the second table's message. That fault belongs
    // to the table as a whole and so names no line.
    errors.clear();
    EXPECT_FALSE(IncludeRules::Parse("# nothing\n", "rules.txt", errors).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{"rules.txt: no rules"});
}

TEST(IncludeRules, TheRealTableKeepsThePlatformBelowTheGameAndBothInOrder) {
    std::vector<std::string> errors;
    // Read from the source tree when the test runs, so an edit to the real table is checked
    // without copying it here.
    const std::string text = ReadAll(std::filesystem::path(VX_SOURCE_DIR) / "tools/includes/rules.txt");
    std::optional<IncludeRules> rules = IncludeRules::Parse(text, "rules.txt", errors);
    // The rules are dereferenced in the loop below, so a refused table has to end the test here.
    ASSERT_TRUE(rules.has_value()) << errors.front();
    struct Case {
        const char* path;
        const char* include;
        bool allowed;
    };
    // Several pairs are tried in both directions, such as ui with tween and shell with core. The
    // allowed direction matters as much as the forbidden one: a table that forbade everything
    // would pass the false cases alone.
    const Case cases[] = {
        {"platform/scene/Scene.cpp", "platform/routines/RoutineRunner.h", false},
        {"platform/scene/Component.h", "platform/routines/Routine.h", false},
        {"platform/tween/Tween.cpp", "platform/ui/Graphic.h", false},
        {"platform/ui/Graphic.h", "platform/tween/Fadable.h", true},
        {"platform/engine/Engine.h", "platform/tween/Tween.h", true},
        {"platform/services/Log.cpp", "platform/scene/Scene.h", false},
        {"platform/text/Utf8.cpp", "platform/services/Log.h", false},
        {"platform/ads/AdvertOverlay.cpp", "platform/sdl/SdlContext.h", false},
        {"platform/sdl/SceneRenderer.cpp", "platform/ads/AdvertOverlay.h", true},
        {"platform/ui/Button.cpp", "core/Wiring.h", false},
        {"core/SaveGame.cpp", "platform/services/Log.h", true},
        {"shell/Settings.cpp", "core/SaveGame.h", true},
        {"boxes/Box.cpp", "economy/AdsManager.h", true},
        {"boxes/BoxOpen.cpp", "characters/InventoryManager.h", true},
        {"core/SaveGame.cpp", "shell/Settings.h", false},
        {"core/GameManager.cpp", "shell/menuAnim.h", false},
        {"characters/SkirmerSlot.cpp", "boxes/BoxOpen.h", false},
        {"economy/AdsManager.cpp", "boxes/BoxOpen.h", false},
        {"economy/shop.cpp", "boxes/Box.h", false},
        {"boxes/Box.cpp", "screens/Kit.h", false},
        {"shell/ViewManager.cpp", "app/host/App.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " includes " + c.include);
        // Only whether there is a message is compared, so rewording or renumbering the real table
        // does not break this test.
        EXPECT_EQ(rules->Check(c.path, std::string("#include \"") + c.include + "\"\n").empty(), c.allowed);
    }
}

TEST(IncludeRules, TheBuildsCheckFailsOnABackEdgeAndNamesIt) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VX_BINARY_DIR) / "includecheck-fixture";
    // Removes what an interrupted run may have left. A leftover base/top would spoil the first
    // check, and a leftover L.h the second.
    fs::remove_all(root);
    fs::create_directories(root / "base/low");
    fs::create_directories(root / "base/mid");
    // base/top is left out on purpose, while the other folders named in kTable are created.
    for (const char* game : {"game/low", "game/mid", "game/top"}) fs::create_directories(root / game);
    fs::create_directories(root / "front");
    fs::create_directories(root / "app");
    // Each temporary stream closes at the end of its statement, so the contents are on file before
    // the checker starts.
    std::ofstream(root / "rules.txt") << kTable;
    std::ofstream(root / "base/mid/M.h") << "#include \"base/low/L.h\"\n";
    std::ofstream(root / "game/G.cpp") << "#include \"base/mid/M.h\"\n";
    // The checker takes the root folder and the table as arguments. Its error output goes to
    // out.txt, which the shell truncates on each run, so every ReadAll sees the latest run only.
    const std::string run = (fs::path(VX_BINARY_DIR) / "vx_includecheck").string() + " " + root.string() +
                            " " + (root / "rules.txt").string() + " 2>" + (root / "out.txt").string();
    // base/top is named but missing: the table is refused before any file is read.
    EXPECT_NE(std::system(run.c_str()), 0);
    EXPECT_NE(ReadAll(root / "out.txt").find("rules.txt: the folder base/top does not exist"),
              std::string::npos);

    fs::create_directories(root / "base/top");
    // M.h includes base/low/L.h, which does not exist yet, and the run must still succeed: an
    // include is judged by its path, not by whether its target is there.
    EXPECT_EQ(std::system(run.c_str()), 0) << ReadAll(root / "out.txt");
    std::ofstream(root / "base/low/L.h") << "#pragma once\n#include \"base/top/T.h\"\n";
    EXPECT_NE(std::system(run.c_str()), 0);
    const std::string out = ReadAll(root / "out.txt");
    EXPECT_NE(out.find("base/low/L.h:2: include rule broken: \"base/top/T.h\" is in base/top, a layer above "
                       "base/low (rules.txt:4:"),
              std::string::npos)
        << out;
    // The includes in M.h and G.cpp are still allowed, so the total must be exactly one.
    EXPECT_NE(out.find("1 include against the rules in rules.txt"), std::string::npos) << out;
    // The expectations above do not stop the test, so the fixture is removed even when one has
    // failed; the output was already printed with the failure.
    fs::remove_all(root);
}
