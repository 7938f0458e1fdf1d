/*
 * Checks a web link and passes it to an external program in a child process, without waiting for
 * the outcome. Open can therefore report only that the child started; whether the link opened is
 * learned later, when a sweep collects the exit status. Started children wait in a list, each
 * sweep removes the finished ones and adds failures to a counter, and TakeFailedOpens empties that
 * counter. A recording variant starts nothing and lets tests script both answers.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/services/Log.h"

// Declared by hand because POSIX asks programs to do so; it passes the game's environment on to
// the child.
extern char** environ;

namespace vx {

UrlOpener::~UrlOpener() = default;

namespace {

// Only `text` is folded, so `prefix` must be given in lower case. The folding covers ASCII letters
// and ignores the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Whether `program` names an executable file: as given when it holds a slash, else in a folder of
// PATH (an empty entry is the current folder), as posix_spawnp searches.
bool FindsProgram(const std::string& program) {
    if (program.empty()) return false;
    const auto runnable = [](const std::string& file) {
        // The regular-file test matters because folders usually carry the execute bit too.
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos) return runnable(program);
    const char* path = std::getenv("PATH");
    const std::string_view dirs = path != nullptr && *path != '\0' ? path : "/bin:/usr/bin";
    std::size_t from = 0;
    // With <= a trailing colon still yields its empty entry: for "/bin:" (5 bytes) the second
    // round starts at 5, finds an empty folder name and tries ".", then `from` becomes 6 and the
    // loop ends.
    while (from <= dirs.size()) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string_view::npos) to = dirs.size();
        const std::string_view dir = dirs.substr(from, to - from);
        if (runnable((dir.empty() ? std::string(".") : std::string(dir)) + "/" + program)) return true;
        from = to + 1;
    }
    return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    constexpr std::size_t kMaxLength = 8 * 1024;
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (url.size() <= schemeLength || url.size() > kMaxLength) {
        return false;
    }
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
        // unsigned, UTF-8 text passes.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

SystemUrlOpener::SystemUrlOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    // A last sweep that does not wait: children still running are left to finish by themselves. It
    // may log, so the log has to outlive this object.
    ReapFinished();
}

bool SystemUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) {
        log_.Error("url: refused to open " + QuoteForLog(url) +
                   " (only http and https links without spaces)");
        return false;
    }

    // Looked up first: where starting the child is only a fork (as under an emulator), a program that
    // is not there shows only later, as the child's exit status 127.
    if (!FindsProgram(program_)) {
        log_.Error("url: cannot start " + program_ + ": no such program");
        return false;
    }

    // The child starts with no blocked signals and default handlers, whatever the game set up.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        log_.Error("url: cannot prepare to start " + program_);
        return false;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // The mask and the default handlers set above take effect only through these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv wants writable strings, so both are copied.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawnp returns its error number, so the text comes from `rc` and not from errno.
        log_.Error("url: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back({pid, url});
    return true;
}

int SystemUrlOpener::TakeFailedOpens() {
    ReapFinished();
    // Reading and resetting together is what reports each failure once.
    return std::exchange(failed_, 0);
}

void SystemUrlOpener::ReapFinished() {
    std::vector<Child> running;
    for (Child& child : children_) {
        int status = 0;
        // Asks for this one pid, so other children of the process keep their status for whoever
        // waits for them.
        const pid_t got = waitpid(child.pid, &status, WNOHANG);
        // 0: still running. -1 with ECHILD: someone else reaped it (or SIGCHLD is ignored).
        if (got == 0 || (got < 0 && errno == EINTR)) {
            running.push_back(std::move(child));
            continue;
        }
        // Exit status 0 drops the child silently; status 3 or a signal is logged and counted. A
        // child whose status is gone is dropped uncounted, as its outcome is unknown.
        if (got == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            log_.Error("url: " + program_ + " could not open " + QuoteForLog(child.url) +
                       (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                                          : " (ended by signal " + std::to_string(WTERMSIG(status)) + ")"));
            // Stops at INT_MAX, since overflowing a signed int is undefined.
            if (failed_ < INT_MAX) ++failed_;
        }
    }
    children_ = std::move(running);
}

bool RecordingUrlOpener::Open(const std::string& url) {
    // The link is kept without the IsOpenableUrl check, so a test sees exactly what was passed.
    opened_.push_back(url);
    return !refuse;
}

int RecordingUrlOpener::TakeFailedOpens() {
    return std::exchange(failLater, 0);
}

}  // namespace vx
