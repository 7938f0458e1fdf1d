#pragma once
// In this header: Analytics, FileAnalytics, RecordingAnalytics.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

class Log;

enum class AnalyticsResult { Ok, NotInitialized, InvalidName, Failed };

// Where the game reports named events (a box opened, a bonus link used).
class Analytics {
public:
    virtual ~Analytics();
    // Records one event; an empty name is refused with InvalidName.
    virtual AnalyticsResult CustomEvent(const std::string& name) = 0;
};

// Appends one JSON line per event, {"event":NAME,"time":UNIX_SECONDS}, flushed at once. Names that
// are not valid UTF-8 are written with replacement characters.
class FileAnalytics : public Analytics {
public:
    // Opens `file` for appending (creating its folder, 0700, and the file, 0600) when the first event
    // comes; a file there that is not a regular one (a named pipe, say) is refused at once, logged once,
    // and no event is recorded. `log` must outlive this.
    FileAnalytics(std::filesystem::path file, Log& log);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    // Ok, InvalidName, or Failed (logged) when the line could not be written; after a failure the
    // file is opened afresh at the next event (one refused for what it is is not).
    AnalyticsResult CustomEvent(const std::string& name) override;

private:
    std::filesystem::path path_;
    Log& log_;
    std::FILE* file_ = nullptr;
    bool refused_ = false;
};

// Keeps the names of events, for tests; returns `result` for every event with a name.
class RecordingAnalytics : public Analytics {
public:
    AnalyticsResult CustomEvent(const std::string& name) override;
    // The names of the events that returned Ok, in order.
    const std::vector<std::string>& events() const { return events_; }

    // What CustomEvent returns for a non-empty name; set it to test a failing service.
    AnalyticsResult result = AnalyticsResult::Ok;

private:
    std::vector<std::string> events_;
};

}  // namespace vx
