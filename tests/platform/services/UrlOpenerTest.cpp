/*
 * Checks which links may be opened and how the system opener runs a program for them. A link first
 * passes the filter, then Open starts the program as a child process with the link as its
 * argument, and a later reap collects the exit status. Running counts children not yet reaped, so
 * the tests poll ReapsWithin before they look at output or failures. Harmless programs such as
 * "true", "false" and a small script take the place of a browser.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

namespace vx {
namespace {

using namespace std::literals;

TEST(UrlFilterTest, OnlyPlainWebLinksPass) {
    struct Case {
        // Held as std::string so that the case with a zero byte keeps its full length; as a C
        // string it would end early and look like a valid link.
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/bonus", true},
        {"http://example.org", true},
        {"HTTPS://x", true},
        {"HtTp://x/?a=1&b=$(id);`id`|x", true},  // shell characters are harmless: no shell runs
        {"https://пример.рф/путь", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"mailto:a@b.c", false},
        {"http://a b", false},
        {"https://a\tb", false},
        {"https://a\nb", false},
        {"https://a\0b"s, false},
        {"https://a\x7f", false},
        {"http://", false},
        {"https:/x", false},
        {" https://x", false},
        {"--help https://x", false},
        {"", false},
        {"https://" + std::string(8 * 1024 - 8, 'a'), true},
        {"https://" + std::string(8 * 1024 - 7, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << QuoteForLog(c.url);
    }
}

// Waits (briefly, by polling) until every child the opener started has been reaped.
bool ReapsWithin(SystemUrlOpener& opener, std::chrono::seconds limit) {
    // A steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (opener.Running() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Reaping is what brings the count down, so waiting alone would not end the loop.
        opener.ReapFinished();
    }
    return opener.Running() == 0;
}

TEST(SystemUrlOpenerTest, RefusedLinksStartNothingAndAreLogged) {
    CaptureLog log;
    SystemUrlOpener opener(log, "true");
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    EXPECT_FALSE(opener.Open("http://a b"));
    // Checked without reaping first, so a child that had been started and already ended would
    // still be counted.
    EXPECT_EQ(opener.Running(), 0u);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("refused to open \"javascript:alert(1)\""), std::string::npos)
        << log.Errors()[0];
}

TEST(SystemUrlOpenerTest, LinkIsPassedAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    const auto script = dir / "opener.sh";
    const auto out = dir / "args.txt";
    // The script prints the argument count and then each argument, all followed by "|". It writes
    // to a temporary name and renames it, so the output file appears only when complete.
    test::WriteFile(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.string() + ".tmp'\nmv '" +
                                out.string() + ".tmp' '" + out.string() + "'\n");
    // WriteFile makes an ordinary file, and the opener refuses a program that is not executable.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    CaptureLog log;
    SystemUrlOpener opener(log, script.string());
    // A shell would expand the "$(...)" and split the text at ";" and "|". "${IFS}" stands in for
    // a space, since a link with a real space would be refused by the filter.
    const std::string url = "https://example.org/?a=1&b=$(touch${IFS}pwned);x|y`z`";
    ASSERT_TRUE(opener.Open(url)) << testing::PrintToString(log.Errors());
    ASSERT_TRUE(ReapsWithin(opener, std::chrono::seconds(10)));
    EXPECT_EQ(test::ReadFile(out), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_TRUE(log.entries().empty());
}

TEST(SystemUrlOpenerTest, FinishedChildrenAreReapedOnLaterCalls) {
    CaptureLog log;
    SystemUrlOpener opener(log, "true");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(opener.Open("https://example.org/" + std::to_string(i)));
    }
    // Each Open may reap the children before it, so just the last one is sure to be still counted.
    EXPECT_GE(opener.Running(), 1u);
    EXPECT_TRUE(ReapsWithin(opener, std::chrono::seconds(10)));
}

// Refused before any child starts, so it holds even where a failed start would show only later.
TEST(SystemUrlOpenerTest, MissingProgramFailsAndIsLogged) {
    test::TempDir dir;
    test::WriteFile(dir / "plain.txt", "not a program\n");
    // Four ways to be unusable: a bare name that is not found, a path that does not exist, a file
    // without execute permission, and a folder.
    for (const std::string& program :
         {std::string("vexabox-no-such-program-here"), (dir / "missing").string(),
          (dir / "plain.txt").string(), dir.path().string()}) {
        // A new log for each program, so that a message from an earlier round cannot satisfy the
        // check.
        CaptureLog log;
        SystemUrlOpener opener(log, program);
        EXPECT_FALSE(opener.Open("https://example.org")) << program;
        EXPECT_EQ(opener.Running(), 0u) << program;
        EXPECT_TRUE(log.Contains("cannot start " + program)) << program;
    }
}

TEST(SystemUrlOpenerTest, AProgramThatEndsWithAnErrorCountsAsALinkNotOpenedOnce) {
    struct Case {
        const char* program;
        int failed;
    } cases[] = {{"true", 0}, {"false", 1}};
    for (const Case& c : cases) {
        CaptureLog log;
        SystemUrlOpener opener(log, c.program);
        ASSERT_TRUE(opener.Open("https://example.org/page"));
        ASSERT_TRUE(ReapsWithin(opener, std::chrono::seconds(10)));
        // The exit status is known once the child is reaped, hence the wait above. Taking the
        // count also resets it, so the second call gives 0.
        EXPECT_EQ(opener.TakeFailedOpens(), c.failed) << c.program;
        EXPECT_EQ(opener.TakeFailedOpens(), 0) << "each failure is told once";
        // Compares both ways: the message must be there for "false" and absent for "true".
        EXPECT_EQ(log.Contains("false could not open \"https://example.org/page\" (exit status 1)"),
                  c.failed == 1)
            << c.program;
    }
}

TEST(RecordingUrlOpenerTest, RecordsEveryLink) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://a"));
    // The recording opener applies no filter: it accepts any text and keeps it in call order.
    EXPECT_TRUE(opener.Open("not even a link"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://a", "not even a link"}));
}

}  // namespace
}  // namespace vx
