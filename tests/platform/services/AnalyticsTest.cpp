#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

using namespace std::literals;

// getline drops the newline and gives no extra entry after a final one, so "a\nb\n" counts as two
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(FileAnalyticsTest, AppendsOneOrderedJsonLinePerEvent) {
    test::TempDir dir;
    const auto file = dir / "data/analytics.jsonl";
    CaptureLog log;
    // The event's time has to fall between two clock readings in whole seconds, so the bounds are
    // inclusive.
    const long long before = std::time(nullptr);
    {
        FileAnalytics analytics(file, log);
        EXPECT_EQ(analytics.CustomEvent("Common Box"), AnalyticsResult::Ok);
        // Flushed at once: the line is in the file while the service is still open.
        EXPECT_EQ(Lines(test::ReadFile(file)).size(), 1u);
    }
    // A second service on the same file must add to it, not truncate it: two lines are expected
    // below.
    EXPECT_EQ(FileAnalytics(file, log).CustomEvent("bonus_btn"), AnalyticsResult::Ok);
    const long long after = std::time(nullptr);

    const auto lines = Lines(test::ReadFile(file));
    ASSERT_EQ(lines.size(), 2u);
    // Compared as raw text, because parsing would hide the order of the keys and any added spaces.
    EXPECT_EQ(lines[0].rfind("{\"event\":\"Common Box\",\"time\":", 0), 0u) << lines[0];
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second.at("event"), "bonus_btn");
    EXPECT_GE(second.at("time").get<long long>(), before);
    EXPECT_LE(second.at("time").get<long long>(), after);
    EXPECT_TRUE(log.entries().empty());
}

TEST(FileAnalyticsTest, OddNamesStayOneValidLineEach) {
    test::TempDir dir;
    CaptureLog log;
    FileAnalytics analytics(dir / "a.jsonl", log);
    // The s suffix on the name with a NUL keeps the bytes after it; a plain literal would be cut
    // to "nul".
    const std::string names[] = {
        "quote\" and \\ backslash", "new\nline", "tab\tcr\r", "Коробка", "nul\0inside"s, "bad utf8 \xff\xfe"};
    for (const std::string& name : names) {
        EXPECT_EQ(analytics.CustomEvent(name), AnalyticsResult::Ok) << QuoteForLog(name);
    }
    const auto lines = Lines(test::ReadFile(dir / "a.jsonl"));
    ASSERT_EQ(lines.size(), std::size(names));
    // Stops before the last name: its bytes are not valid UTF-8, so it cannot come back equal. Its
    // two bad bytes are expected as two U+FFFD characters instead.
    for (std::size_t i = 0; i + 1 < std::size(names); ++i) {
        EXPECT_EQ(nlohmann::json::parse(lines[i]).at("event"), names[i]);
    }
    EXPECT_EQ(nlohmann::json::parse(lines.back()).at("event"), "bad utf8 \xef\xbf\xbd\xef\xbf\xbd")
        << "invalid bytes become replacement characters";
}

TEST(FileAnalyticsTest, EmptyNameIsRefusedAndWritesNothing) {
    test::TempDir dir;
    CaptureLog log;
    FileAnalytics analytics(dir / "a.jsonl", log);
    EXPECT_EQ(analytics.CustomEvent(""), AnalyticsResult::InvalidName);
    // The name is refused before any file is created, so not even an empty one is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jsonl"));
}

TEST(FileAnalyticsTest, FileFailuresAreReportedAndLogged) {
    test::TempDir dir;
    test::WriteFile(dir / "blocker", "a file where a folder should be");
    CaptureLog log;
    FileAnalytics unopenable(dir / "blocker/a.jsonl", log);
    EXPECT_EQ(unopenable.CustomEvent("box"), AnalyticsResult::Failed);
    EXPECT_TRUE(log.Contains("analytics: cannot open"));

    // A file that cannot grow, as on a full disk: the open works, the write does not.
    log.Clear();
    const auto file = dir / "full.jsonl";
    FileAnalytics full(file, log);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit none = before;
    // Only the soft limit drops to zero. The hard limit stays as it was, so the process may raise
    // the soft one again afterwards.
    none.rlim_cur = 0;
    // The default action of SIGXFSZ ends the process, which would take the whole test run with it.
    auto* const previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // The limit holds for the whole process, so the results are only stored here and checked once
    // the limit and the signal handler are back.
    const AnalyticsResult first = full.CustomEvent("box");
    const AnalyticsResult second = full.CustomEvent("box");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(first, AnalyticsResult::Failed);
    EXPECT_EQ(second, AnalyticsResult::Failed) << "and keeps failing without harm";
    // Each failed write is logged, unlike a file of the wrong kind, which is reported once per
    // service.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("analytics: cannot write to " + file.string()));
    EXPECT_EQ(full.CustomEvent("box"), AnalyticsResult::Ok) << "the file is opened afresh once it can grow";
}

TEST(FileAnalyticsTest, ANamedPipeOrAnythingButARegularFileIsRefusedOnceWithoutWaiting) {
    test::TempDir dir;
    const auto pipe = dir / "a.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Nobody reads the pipe: opening it to write would wait for a reader for ever.
    EXPECT_TRUE(test::AnswersWithin(20, [&] {
        CaptureLog quiet;
        return FileAnalytics(pipe, quiet).CustomEvent("box") == AnalyticsResult::Failed;
    }));

    // With a reader present, opening the pipe for writing would succeed, so the refusal has to
    // come from the kind of file. O_NONBLOCK lets this open return without waiting for a writer.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const std::filesystem::path& file : {pipe, std::filesystem::path("/dev/null")}) {
        CaptureLog log;
        FileAnalytics analytics(file, log);
        EXPECT_EQ(analytics.CustomEvent("box"), AnalyticsResult::Failed) << file;
        EXPECT_EQ(analytics.CustomEvent("bonus_btn"), AnalyticsResult::Failed) << file;
        ASSERT_EQ(log.Errors().size(), 1u) << "said once, not at every event";
        EXPECT_NE(log.Errors()[0].find("not a regular file; events are not recorded"), std::string::npos)
            << log.Errors()[0];
    }
    char byte = 0;
    // An empty pipe gives 0 with no writer left, or -1 if one is still open; 1 would mean that an
    // event got in.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
    ::close(reader);
}

// Only events answered with Ok are recorded. Of the four calls, the empty name and the one made
// while result is NotInitialized leave no trace, so "Epic Box" is listed once although it was sent
// twice.
TEST(RecordingAnalyticsTest, RecordsNamedEventsAndCanFail) {
    RecordingAnalytics analytics;
    EXPECT_EQ(analytics.CustomEvent("Common Box"), AnalyticsResult::Ok);
    EXPECT_EQ(analytics.CustomEvent(""), AnalyticsResult::InvalidName);
    analytics.result = AnalyticsResult::NotInitialized;
    EXPECT_EQ(analytics.CustomEvent("Epic Box"), AnalyticsResult::NotInitialized);
    analytics.result = AnalyticsResult::Ok;
    EXPECT_EQ(analytics.CustomEvent("Epic Box"), AnalyticsResult::Ok);
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"Common Box", "Epic Box"}));
}

}  // namespace
}  // namespace vx
