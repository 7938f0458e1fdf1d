#pragma once
// In this header: Log, FileLog, CaptureLog.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Where the game reports what happened: information lines and error lines.
class Log {
public:
    virtual ~Log();
    // Records one information line.
    virtual void Info(std::string_view line) = 0;
    // Records one error line.
    virtual void Error(std::string_view line) = 0;
};

// `text` made safe for one log line: in double quotes, with quotes and backslashes escaped, control
// bytes as \xNN, ill-formed UTF-8 as U+FFFD (platform/text/Utf8.h), and cut (between characters,
// marked "...") after `maxBytes` bytes.
std::string QuoteForLog(std::string_view text, std::size_t maxBytes = 120);

// Writes every line to stderr and appends it to a log file, prefixed "I " or "E ".
// Embedded CR/LF are written as \r and \n so one call is always one line. Safe to call from any thread.
// The file is kept small: when a line would take it past `rotateBytes`, the file becomes "<name>.1",
// the older "<name>.1" becomes "<name>.2" and so on, the oldest of `keepFiles` files in all is dropped,
// and a fresh file starts. A line is never split between two files.
class FileLog : public Log {
public:
    static constexpr std::size_t kRotateBytes = std::size_t{1} << 20;
    static constexpr int kKeepFiles = 3;

    // Creates the file's folder (0700) and opens the file for appending (created 0600); if that fails,
    // or the file is not a regular file (a named pipe is refused at once, never waited on), it says so
    // once on stderr and keeps logging to stderr alone.
    explicit FileLog(const std::filesystem::path& file, std::size_t rotateBytes = kRotateBytes,
                     int keepFiles = kKeepFiles);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

    // True when lines also reach the file.
    bool HasFile() const { return file_ != nullptr; }

private:
    void Write(char level, std::string_view line);
    // Shifts the files along and starts a fresh one; the caller holds mutex_.
    void Rotate();

    std::mutex mutex_;
    std::filesystem::path path_;
    std::size_t rotateBytes_;
    int keepFiles_;
    std::size_t size_ = 0;
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory for tests to look at; can also pass each line on to another log.
// Safe to call from any thread (a store's background writer logs too).
class CaptureLog : public Log {
public:
    struct Entry {
        bool error;
        std::string text;
    };

    // `echo`, when given, receives every line too; it must outlive this log.
    explicit CaptureLog(Log* echo = nullptr);

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

    // Every line in the order it was logged (a copy: other threads may go on logging).
    std::vector<Entry> entries() const;
    // True when some line (of either level) contains `text`.
    bool Contains(std::string_view text) const;
    // Forgets every line.
    void Clear();
    // The error lines, in order.
    std::vector<std::string> Errors() const;
    // The information lines, in order.
    std::vector<std::string> Infos() const;

private:
    std::vector<std::string> Select(bool error) const;

    Log* echo_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace vx
