// The command line: values read into the options, the defaults the help names, and mistakes refused
// with a message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/host/Options.h"

namespace {

// The vector is taken by value, so the program name can be put in front as argv[0] without
// touching the caller's list. The array has no null pointer at its end; the parser is given the
// count to stop by.
bool Parse(std::vector<const char*> args, vxapp::Options& out, std::string& error) {
    args.insert(args.begin(), "vexabox");
    return vxapp::ParseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(Options, ValuesAreReadIntoTheOptions) {
    vxapp::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--data-dir", "/tmp/d", "--content-dir", "c", "--script", "s.txt",
                       "--lang", "ru_RU", "--seed", "18446744073709551615", "--network", "offline", "--size",
                       "720x1280", "--frames", "0", "--stats", "--debug"},
                      o, error))
        << error;
    EXPECT_EQ(o.mode, vxapp::Mode::Headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.lang, "ru_RU");
    EXPECT_TRUE(o.seedSet);
    // This is the largest unsigned 64-bit value, so a seed that went through a signed type or a
    // double on its way would not come back equal.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.network, "offline");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    // Zero is an accepted frame count, while the table of mistakes below shows -3 being refused.
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.stats && o.debug);

    vxapp::Options twice;
    // Repeating one mode is accepted; it takes two different modes to make a conflict.
    ASSERT_TRUE(Parse({"--offscreen", "--offscreen"}, twice, error)) << "the same way twice is one way";
    EXPECT_EQ(twice.mode, vxapp::Mode::Offscreen);
}

TEST(Options, TheHelpNamesTheDefaultThatARunWithoutTheOptionUses) {
    // A default-constructed Options holds what a run without arguments would use, so the help text
    // is compared with the real defaults and not with a second copy of them.
    const vxapp::Options o;
    const std::string usage = vxapp::UsageText();
    for (const auto& [option, value] : {std::pair{"--network", o.network}, std::pair{"--ads", o.ads}}) {
        // Two spaces before and one after pick out the option's own entry, and keep a longer
        // option with the same beginning from matching.
        const size_t line = usage.find(std::string("  ") + option + " ");
        ASSERT_NE(line, std::string::npos) << option;
        // Cuts the text at the end of that line, so a default named for a neighbouring option
        // cannot satisfy the check. On a last line without a newline, the length is simply large
        // and substr stops at the end.
        const std::string text = usage.substr(line, usage.find('\n', line) - line);
        // For a default of "auto" the line must contain "auto (default".
        EXPECT_NE(text.find(value + " (default"), std::string::npos) << text;
    }
}

TEST(Options, MistakesAreRefusedWithAMessage) {
    // The message is the part of the error that must appear, not the whole of it. Two modes in
    // conflict are named in the order they were given, so both orders are listed. The case with an
    // escape byte expects it spelled out as the four characters \x1b, so that a mistyped argument
    // cannot send control codes to the terminal.
    struct Case {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a path, not an empty argument"},
        {{"--content-dir", ""}, "--content-dir needs a path"},
        {{"--script", ""}, "--script needs a path"},
        {{"--lang", ""}, "--lang needs a language code"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "12x"}, "--seed takes a whole number"},
        {{"--network", "maybe"}, "--network takes auto, online or offline"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "540x"}, "--size takes WIDTHxHEIGHT"},
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\" (try --help)"},
        {{"--\x1b[2J"}, "unknown option \"--\\x1b[2J\""},
        {{"--headless", "--offscreen"},
         "--headless and --offscreen cannot be used together: give one of them"},
        {{"--offscreen", "--seed", "1", "--headless"}, "--offscreen and --headless cannot be used together"},
        {{"--window", "--headless"}, "--window and --headless cannot be used together"},
    };
    for (const Case& c : cases) {
        vxapp::Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.message;
        // Parsing must fail and also explain itself: an empty error fails here, since every
        // expected message has text.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
