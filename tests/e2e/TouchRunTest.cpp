// The main path played as a phone plays it: every tap and drag reaches the window as finger events
// (each with the mouse event SDL makes from a finger), the name is typed as the on-screen keyboard's
// text, and the only key is the back key. The window is wider than the canvas, so every finger passes
// the letterbox. Then the name screen with a simulated on-screen keyboard over it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "characters/SkirmerCatalogue.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/SqliteStore.h"
#include "tests/e2e/E2eSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;
using Json = nlohmann::json;

const std::string kArgs = "--offscreen --debug --lang en --seed 5 --size 600x1000";

const std::string kGiveAName =
    "expect Login active\n"
    "tap inputField\n"
    "type Ann\n"
    "expect inputField text \"Ann\"\n"
    "tap agreement_box\n"
    "tap btn_done\n"
    "wait 0.5\n"
    "expect Main_menu active\n"
    "expect PlayerName_text text \"Ann\"\n";

// The views of an opening, of which one at a time takes the taps.
const char* const kOpeningViews[] = {"box_obj",        "coin_obj",       "gem_obj",
                                     "powerPoint_obj", "newSkirmer_obj", "final_obj"};

std::string ActiveView(const fs::path& dump) {
    const Json doc = Json::parse(ReadFile(dump), nullptr, false);
    for (const Json& o : doc.value("objects", Json::array())) {
        const std::string path = o.value("path", "");
        for (const char* view : kOpeningViews)
            if (o.value("active", false) && path.ends_with(std::string("/") + view)) return view;
    }
    return "";
}

// Where an object stands in a dump (its rectangle's top), or a huge number when it is not there.
float TopOf(const fs::path& dump, const std::string& name) {
    const Json doc = Json::parse(ReadFile(dump), nullptr, false);
    for (const Json& o : doc.value("objects", Json::array()))
        if (o.value("path", "").ends_with("/" + name) && o.contains("rect")) return o["rect"][1].get<float>();
    return 1e9f;
}
float BottomOf(const fs::path& dump, const std::string& name) {
    const Json doc = Json::parse(ReadFile(dump), nullptr, false);
    for (const Json& o : doc.value("objects", Json::array()))
        if (o.value("path", "").ends_with("/" + name) && o.contains("rect"))
            return o["rect"][1].get<float>() + o["rect"][3].get<float>();
    return 1e9f;
}

struct Wallet {
    int coins = -1, gems = -1;
};
Wallet Stored(const fs::path& dir) {
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(dir / "data" / "store.sqlite", log);
    const Json record = Json::parse(store ? store->GetString("Save") : "", nullptr, false);
    if (record.is_discarded()) return {};
    return {record.value("coins_Data", -1), record.value("gems_Data", -1)};
}

// The order of an opening's views for kArgs' seed, as a player tapping the top view sees them: from a
// run that plays the same frames with direct input and taps with Space.
std::vector<std::string> OpeningOrder(const fs::path& dir) {
    std::string script = kGiveAName + "tap box_coin_chest\nwait 0.5\n";
    for (int i = 0; i < 12; ++i)
        script +=
            "dump " + (dir / ("view" + std::to_string(i) + ".json")).string() + "\nkey Space\nwait 0.5\n";
    if (RunGame(dir, script + "quit\n", kArgs).exitCode != 0) return {};
    std::vector<std::string> views;
    for (int i = 0; i < 12; ++i) {
        const std::string view = ActiveView(dir / ("view" + std::to_string(i) + ".json"));
        if (view.empty()) break;
        views.push_back(view);
    }
    return views;
}

TEST(TouchRun, TheMainPathPlaysWithFingersTheKeyboardsTextAndTheBackKeyAlone) {
    const SkirmerCatalogue catalogue =
        SkirmerCatalogue::Load(vx::FileResources(fs::path(VX_SOURCE_DIR) / "content"));
    ASSERT_TRUE(catalogue.ok()) << catalogue.problems.front();
    ASSERT_GE(catalogue.skirmers.size(), 12u) << "the collection is long enough to scroll";
    const std::string starter = catalogue.skirmers.front().name, last = catalogue.skirmers.back().name;

    auto oracle = TempFolder("touch-order");
    const std::vector<std::string> views = OpeningOrder(oracle);
    ASSERT_GE(views.size(), 3u) << "the box, at least one drop, the summary";
    ASSERT_EQ(views.front(), "box_obj");
    ASSERT_EQ(views.back(), "final_obj");

    auto dir = TempFolder("touch");
    // A coin chest bought and opened view by view, as the first run above did it.
    std::string script = "input touch\n" + kGiveAName + "tap box_coin_chest\nwait 0.5\n";
    for (const std::string& view : views)
        script += "expect " + view + " active\ntap " + view + "\nwait 0.5\n";
    script += "expect Main_menu active\nexpect final_obj inactive\n";
    // The collection: dragged by a finger until its last skirmer shows, which a tap then opens.
    const fs::path before = dir / "list_before.json", after = dir / "list_after.json";
    script += "tap btn_Inventory\nwait 0.6\ndump " + before.string() +
              "\ndrag scroll_view 0 -900\nwait 0.5\ndrag scroll_view 0 -900\nwait 1.5\ndump " +
              after.string() + "\ntap \"" + last +
              "\"\nwait 0.6\nexpect PaPanel_unlockSkirmerFromBoxes active\nkey Escape\nwait 0.5\n"
              "expect Inventory active\n";
    // A level-up: points from the debug panel, then the starter's Upgrade button.
    script +=
        "key Escape\nwait 0.5\nexpect Main_menu active\ntap btn_debug\nwait 0.4\n"
        "tap debug_power_points\ntap btn_close\nwait 0.4\ntap btn_Inventory\nwait 0.6\ntap \"" +
        starter +
        "\"\nwait 0.6\nexpect Skirmer_infoPanel active\nexpect text_pwNeeds contains \"/20\"\n"
        "expect Upgrade_button enabled\n"
        "tap Upgrade_button\nwait 1.5\nexpect text_pwNeeds contains \"/50\"\n"  // the next level's need
        "key Escape\nwait 0.5\nkey Escape\nwait 0.5\nexpect Main_menu active\n";
    // The shop, with its confirmation, and left with the back key.
    script +=
        "tap btn_Shop\nwait 0.6\ntap offer_coins_small\nwait 0.3\ntap btn_confirm\nwait 0.3\n"
        "expect gemValue text \"310\"\nkey Escape\nwait 0.5\nexpect Main_menu active\n";
    // The settings from the side menu: the music off, then back.
    script +=
        "tap menu_btn\nwait 0.8\ntap btn_Settings\nwait 0.6\ntap Btn_music\n"
        "expect BackgroundMusic paused\nkey Escape\nwait 0.5\nexpect Settings inactive\nquit\n";
    auto run = RunGame(dir, script, kArgs);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The drag moved the list up under the finger.
    EXPECT_LT(TopOf(after, "panel_locked"), TopOf(before, "panel_locked") - 600);
    // One tap a tap: the opening gave what the same opening gave the first run, and the chest and the
    // shop's offer were each paid once.
    const Wallet first = Stored(oracle), touched = Stored(dir);
    ASSERT_GE(first.coins, 0);
    EXPECT_EQ(touched.gems, 310 + (first.gems - 340));
    EXPECT_GT(touched.coins, first.coins) << "the shop's coins came in";
}

// 540x960 shows the canvas at half size: a keyboard of P pixels covers 2P canvas units from the bottom.
TEST(TouchRun, TheNameScreenMovesUpAboveTheKeyboardAndBackWhenItCloses) {
    auto dir = TempFolder("touch-keyboard");
    auto dump = [&](const std::string& name) { return "dump " + (dir / (name + ".json")).string() + "\n"; };
    const fs::path shot = fs::path(VX_BINARY_DIR) / "e2e-screens" / "login_keyboard.png";
    fs::create_directories(shot.parent_path());
    auto run = RunGame(dir,
                       "input touch\nwait 0.5\n" + dump("rest") +
                           // A keyboard of 520 pixels starts at canvas row 880, over the field.
                           "keyboard 520\nwait 0.6\n" + dump("open") + "screenshot " + shot.string() +
                           "\n"
                           // A tap above the keyboard and beside the field ends the edit: the
                           // keyboard closes.
                           "tap avatar\nwait 0.6\n" +
                           dump("closed") +
                           // A keyboard taller than the screen leaves the field's top on the canvas.
                           "tap inputField\nkeyboard 940\nwait 0.6\n" + dump("tall") +
                           // No keyboard: the field where it was, still focused and typing.
                           "keyboard 0\nwait 0.6\n" + dump("none") +
                           "type Ann\nexpect inputField text \"Ann\"\nquit\n",
                       "--offscreen --lang en --size 540x960");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const float restTop = TopOf(dir / "rest.json", "inputField");
    const float restBottom = BottomOf(dir / "rest.json", "inputField");
    ASSERT_GT(restBottom, 880) << "the keyboard would cover the field where it rests";
    ASSERT_LT(restBottom, 1920);
    EXPECT_LE(BottomOf(dir / "open.json", "inputField"), 880 - 20);
    EXPECT_GE(BottomOf(dir / "open.json", "inputField"), 880 - 30) << "no further up than it needs";
    EXPECT_LT(TopOf(dir / "open.json", "btn_back"), TopOf(dir / "rest.json", "btn_back") - 100)
        << "the whole screen moves, its buttons with it";
    EXPECT_FLOAT_EQ(TopOf(dir / "closed.json", "inputField"), restTop);
    EXPECT_GE(TopOf(dir / "tall.json", "inputField"), 0);
    EXPECT_LT(TopOf(dir / "tall.json", "inputField"), restTop - 200);
    EXPECT_FLOAT_EQ(TopOf(dir / "none.json", "inputField"), restTop);
    // The screenshot shows the keyboard where a phone draws its own: plain keys below row 880, the
    // screen above it.
    e2e::Picture picture(shot);
    ASSERT_TRUE(picture.ok());
    EXPECT_LE(picture.DistinctColours(0, 900, 1080, 1000), 3);
    EXPECT_GT(picture.DistinctColours(0, 0, 1080, 860), 40);

    // What the keyboard covers takes no taps.
    auto covered = RunGame(dir, "input touch\nkeyboard 520\nwait 0.6\ntap btn_done\n",
                           "--offscreen --lang en --size 540x960");
    EXPECT_EQ(covered.exitCode, 1);
    EXPECT_NE(covered.err.find("\"btn_done\" is covered by the on-screen keyboard"), std::string::npos)
        << covered.err;
}

// Every input a phone cannot send is refused by name, and so is touch without a window.
TEST(TouchRun, WhatAPhoneCannotSendIsRefused) {
    struct Case {
        std::string script, args, mustSay;
    } cases[] = {
        {"input touch\nkey Return\n", "--offscreen", "a phone has no Return key"},
        {"input touch\nkeydown Space\n", "--offscreen", "a phone has no Space key"},
        {"input touch\n" + kGiveAName + "type more\n", "--offscreen", "no field has the focus"},
        {"input touch\ntap agreement_box\n", "--headless", "touch input needs --offscreen or a window"},
        {"keyboard 400\n", "--headless", "a simulated keyboard needs --offscreen or a window"},
        {"input fingers\n", "--offscreen", "input takes touch or direct"},
        {"keyboard -5\n", "--offscreen", "the keyboard's height"},
    };
    for (const Case& c : cases) {
        auto dir = TempFolder("touch-refused");
        auto run = RunGame(dir, c.script, c.args + " --lang en");
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_NE(run.err.find(c.mustSay), std::string::npos) << c.script << " -> " << run.err;
    }
}

}  // namespace
