/*
 * Runs FileLog, CaptureLog and QuoteForLog and compares their output exactly. The FileLog cases
 * work on real paths in a temporary folder: they capture stderr before a log is built, let the log
 * go out of scope, then read the file and the captured text back. Between them they cover
 * appending, line escaping, paths that cannot be opened, files of the wrong type and rotation.
 * CaptureLog is checked as an in-memory log that can pass its entries on to a second one, and
 * QuoteForLog through a table of inputs, limits and expected strings.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

using namespace std::literals;

TEST(FileLogTest, WritesPrefixedLinesToFileAndStderrCreatingTheFolder) {
    test::TempDir dir;
    const auto file = dir / "deep/er/game.log";
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the log before the file is read back, so the comparison does
        // not depend on when lines are flushed.
        FileLog log(file);
        EXPECT_TRUE(log.HasFile());
        log.Info("started");
        log.Error("store: failed");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::ReadFile(file), "I started\nE store: failed\n");
    EXPECT_EQ(err, "I started\nE store: failed\n");
}

TEST(FileLogTest, AppendsAcrossRunsAndKeepsEachCallOnOneLine) {
    test::TempDir dir;
    const auto file = dir / "game.log";
    testing::internal::CaptureStderr();
    // Each temporary FileLog dies at the end of its statement, so these are three separate opens
    // of one file. An open that truncated would leave just the last line.
    FileLog(file).Info("first run");
    FileLog(file).Error("two\nlines\r\nhere");
    FileLog(file).Info("bad \xc3");  // the file stays well-formed UTF-8
    testing::internal::GetCapturedStderr();
    // Line breaks inside a message come out as the visible characters \n and \r, so three calls
    // give exactly three lines. The lone byte C3 starts a two-byte sequence that never ends and is
    // replaced by U+FFFD, written EF BF BD.
    EXPECT_EQ(test::ReadFile(file), "I first run\nE two\\nlines\\r\\nhere\nI bad \xEF\xBF\xBD\n");
}

TEST(FileLogTest, UnopenableFileIsReportedOnceAndStderrStillWorks) {
    test::TempDir dir;
    // With a regular file in the parent's place, neither creating the folder nor opening the log
    // can succeed, whatever rights the test runs with.
    test::WriteFile(dir / "blocker", "a file where a folder should be");
    testing::internal::CaptureStderr();
    {
        FileLog log(dir / "blocker/game.log");
        EXPECT_FALSE(log.HasFile());
        log.Info("one");
        log.Info("two");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const auto first = err.find("cannot open log file");
    ASSERT_NE(first, std::string::npos) << err;
    // Searching from first + 1 skips the match already found, so a hit here would be a second
    // report.
    EXPECT_EQ(err.find("cannot open log file", first + 1), std::string::npos) << "reported more than once";
    // The two lines must be adjacent: a report repeated between them would break this match too.
    EXPECT_NE(err.find("I one\nI two\n"), std::string::npos) << err;
}

TEST(FileLogTest, ANamedPipeOrAnythingButARegularFileIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const auto pipe = dir / "game.log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Nobody reads the pipe: opening it to write would wait for a reader for ever.
    EXPECT_TRUE(test::AnswersWithin(20, [&] {
        // Opening, logging and asking all happen inside the timed call, so a wait in any of them
        // counts as no answer.
        FileLog log(pipe);
        log.Info("on stderr alone");
        return !log.HasFile();
    }));

    // Somebody reads it: the open would go through, and the lines into the pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // The non-blocking read end opens without a writer. From here on an open for writing would
    // succeed at once, so a refusal has to come from the file's type and not from a failed open.
    ASSERT_GE(reader, 0);
    // Written for its side effect: it creates the folder that the third case uses as a log path.
    test::WriteFile(dir / "folder/inside", "x");
    const struct {
        std::filesystem::path file;
        std::string said;
    } cases[] = {
        {pipe, "it is a named pipe, not a regular file; logging to stderr only"},
        {"/dev/null", "it is a device, not a regular file"},
        {dir / "folder", "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        {
            FileLog log(c.file);
            EXPECT_FALSE(log.HasFile()) << c.file;
            log.Info("still logged");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot open log file \"" + c.file.string() + "\": " + c.said), std::string::npos)
            << err;
        EXPECT_NE(err.find("I still logged\n"), std::string::npos) << err;
    }
    char byte = 0;
    // With no writer left, read returns 0, and with an empty pipe still held open it returns -1. A
    // result of 1 would mean that a log line had reached the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
    ::close(reader);
}

TEST(FileLogTest, RotatesIntoAFixedNumberOfFilesWithWholeLinesInOrder) {
    test::TempDir dir;
    const auto file = dir / "game.log";
    testing::internal::CaptureStderr();
    std::vector<std::string> lines;
    // Stores the full line as the file should hold it and returns the bare message to log. Adding
    // 1000 keeps the number at four digits, so all lines are equally long.
    auto line = [&lines](int i) {
        lines.push_back("I line " + std::to_string(1000 + i) + " of the log\n");  // 24 bytes
        // Cuts the two-character "I " in front and the newline at the end, which FileLog adds
        // itself: a 23-byte line yields a 20-character message.
        return lines.back().substr(2, lines.back().size() - 3);
    };
    {
        // Four lines take 92 bytes and a fifth would make 115, over the limit of 100, so a file
        // holds four. Ten lines leave files of 4, 4 and 2.
        FileLog log(file, /*rotateBytes=*/100, /*keepFiles=*/3);
        for (int i = 0; i < 10; ++i) log.Info(line(i));
    }
    {
        // The current file starts this run with two lines, 46 bytes. If the size were counted from
        // zero, it would take four more and reach 138 bytes.
        FileLog log(file, 100, 3);  // a later run goes on from the size the file has
        for (int i = 10; i < 20; ++i) log.Info(line(i));
    }
    testing::internal::GetCapturedStderr();

    // The limit of three includes the current file, so the highest suffix is .2.
    EXPECT_FALSE(std::filesystem::exists(dir / "game.log.3"));
    // A higher suffix means older lines, so joining from .2 down to the current file gives the
    // order of writing.
    const std::string kept =
        test::ReadFile(dir / "game.log.2") + test::ReadFile(dir / "game.log.1") + test::ReadFile(file);
    std::string newest;
    // Three files of four lines hold the last 12 of the 20, numbers 1008 to 1019.
    for (std::size_t i = lines.size() - 12; i < lines.size(); ++i) newest += lines[i];
    EXPECT_EQ(kept, newest) << "the newest lines, whole and in order, four to a file";
    for (const char* name : {"game.log", "game.log.1", "game.log.2"}) {
        EXPECT_LE(test::ReadFile(dir / name).size(), 100u) << name;
    }
}

TEST(CaptureLogTest, SeparatesLevelsKeepsOrderAndEchoes) {
    CaptureLog inner;
    CaptureLog log(&inner);
    log.Info("hello world");
    log.Error("bad thing");
    log.Info("again");

    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_FALSE(log.entries()[0].error);
    EXPECT_TRUE(log.entries()[1].error);
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"hello world", "again"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"bad thing"}));
    EXPECT_TRUE(log.Contains("lo wor"));
    EXPECT_FALSE(log.Contains("absent"));
    // The echo keeps the level as well as the text: errors arrive in the inner log as errors,
    // infos as infos.
    EXPECT_EQ(inner.Errors(), log.Errors());
    EXPECT_EQ(inner.Infos(), log.Infos());

    log.Clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(log.Contains("bad"));
    EXPECT_EQ(inner.entries().size(), 3u) << "clearing one log leaves the echo alone";
}

TEST(QuoteForLogTest, EscapesAndCuts) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit counts bytes of the text and leaves out the quotes and the dots: two two-byte
    // letters fit a limit of 4 uncut. The s suffix keeps what follows an embedded nul, where a
    // plain literal would end the string. In the ill-formed case FF gives one replacement
    // character and the unfinished pair E2 82 gives another.
    const Case cases[] = {
        {"Save", 120, "\"Save\""},
        {"", 120, "\"\""},
        {"a\"b\\c", 120, "\"a\\\"b\\\\c\""},
        {"nl\nnul\0del\x7f"s, 120, "\"nl\\x0anul\\x00del\\x7f\""},
        {"abcdef", 3, "\"abc\"..."},
        // "я" is two bytes; a cut inside it backs up to before it.
        {"ab\xd1\x8f", 3, "\"ab\"..."},
        {"\xd1\x8f\xd1\x8f", 4, "\"\xd1\x8f\xd1\x8f\""},
        // Ill-formed bytes read as U+FFFD, one for each maximal subpart, as on screen.
        {"a\xff\xe2\x82z", 120, "\"a\xEF\xBF\xBD\xEF\xBF\xBDz\""},
        {"ab\xe2\x82\xac", 4, "\"ab\"..."},  // a cut inside "€" backs up to before it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteForLog(c.text, c.max), c.expected) << "max " << c.max;
    }
}

}  // namespace
}  // namespace vx
