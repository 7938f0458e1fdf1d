/*
 * Turns named events into JSON lines in a file, or into an in-memory list for tests. The file is
 * opened by the first event and stays open between calls; a null file_ tells the next call to open
 * it. Failures come back as result codes.
 */
#include "platform/services/Analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"

namespace vx {

Analytics::~Analytics() = default;

FileAnalytics::FileAnalytics(std::filesystem::path file, Log& log) : path_(std::move(file)), log_(log) {}

FileAnalytics::~FileAnalytics() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

AnalyticsResult FileAnalytics::CustomEvent(const std::string& name) {
    if (name.empty()) {
        return AnalyticsResult::InvalidName;
    }
    // Checked after the name, so an empty name still gives InvalidName once the file is refused.
    if (refused_) return AnalyticsResult::Failed;
    if (file_ == nullptr) {
        std::string folderTrouble;
        // A bare file name has no parent, and CreatePrivateFolder rejects an empty path. Its
        // reason is dropped because the open below reports its own.
        if (path_.has_parent_path()) CreatePrivateFolder(path_.parent_path(), folderTrouble);
        AppendFile opened = OpenPrivateForAppend(path_);
        if (opened.file == nullptr) {
            // A file that is not a regular one stays so: said once, and no event is kept this run.
            refused_ = opened.notRegular;
            log_.Error("analytics: cannot open " + path_.string() + ": " + opened.why +
                       (refused_ ? "; events are not recorded" : ""));
            return AnalyticsResult::Failed;
        }
        file_ = opened.file;
    }
    nlohmann::ordered_json event;
    event["event"] = name;
    event["time"] = static_cast<long long>(std::time(nullptr));
    // Indent -1 keeps the object on one line, and a newline inside a name is escaped, so one event
    // stays one line. Without the replace handler, dump would throw on invalid UTF-8.
    const std::string line =
        event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    // fwrite may only fill the buffer; a full disk can first show at the flush.
    if (!written || std::fflush(file_) != 0) {
        // Saved first, since building the message or logging may change errno.
        const int err = errno;
        log_.Error("analytics: cannot write to " + path_.string() + ": " + std::strerror(err));
        std::fclose(file_);
        // Also keeps the destructor from closing the handle twice.
        file_ = nullptr;
        return AnalyticsResult::Failed;
    }
    return AnalyticsResult::Ok;
}

AnalyticsResult RecordingAnalytics::CustomEvent(const std::string& name) {
    if (name.empty()) {
        return AnalyticsResult::InvalidName;
    }
    if (result == AnalyticsResult::Ok) {
        events_.push_back(name);
    }
    return result;
}

}  // namespace vx
