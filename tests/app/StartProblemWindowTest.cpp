// What stops the game before it starts, shown in a message window: only for a player's game in a
// window (never offscreen, headless or an unattended run), with a text that stays the size of a screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/Options.h"
#include "app/host/StartProblemWindow.h"

namespace {

TEST(StartProblemWindow, OnlyAPlayersGameInAWindowShowsIt) {
    struct Case {
        std::vector<const char*> args;
        bool shows;
    } const cases[] = {
        {{}, true},
        {{"--window", "--lang", "ru", "--data-dir", "/tmp/d"}, true},
        {{"--offscreen"}, false},
        {{"--headless"}, false},
        {{"--script", "s.txt"}, false},  // unattended: nobody would close it
        {{"--frames", "100"}, false},
        {{"--frames", "0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"vexabox"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        vxapp::Options options;
        std::string error;
        ASSERT_TRUE(vxapp::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(vxapp::ShowsStartProblemWindow(options), c.shows) << testing::PrintToString(c.args);
    }
}

TEST(StartProblemWindow, TheTextNamesTheProblemsAndCountsWhatDoesNotFit) {
    EXPECT_EQ(vxapp::StartProblemText("The game's content is missing: /c", {}),
              "The game's content is missing: /c");

    std::vector<std::string> problems;
    for (int i = 1; i <= 14; ++i) problems.push_back("Boxes/boxes.json:box" + std::to_string(i) + ": bad");
    const std::string text = vxapp::StartProblemText("It does not start", problems);
    EXPECT_EQ(text.rfind("It does not start\n\nBoxes/boxes.json:box1: bad\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("box12: bad"), std::string::npos);
    EXPECT_EQ(text.find("box13"), std::string::npos) << "twelve are shown";
    EXPECT_NE(text.find("... and 2 more (vexabox validate lists them all)"), std::string::npos) << text;

    // A long line is cut between characters, and bad bytes never reach the window.
    const std::string longLine = std::string(299, 'a') + "\xD0\x96" + std::string(50, 'b');
    const std::string cut = vxapp::StartProblemText("S", {longLine, "bad \xC3"});
    EXPECT_NE(cut.find(std::string(299, 'a') + "...\n\nbad \xEF\xBF\xBD"), std::string::npos) << cut;
}

}  // namespace
