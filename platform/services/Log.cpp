/*
 * Turns each log call into one line and sends it to stderr, a size-limited file or a list in
 * memory. FileLog formats the line before it takes its mutex, then writes stderr, rotates when the
 * line would not fit, and writes the file, so file_, size_ and the numbered files stay in step.
 * Trouble with the file itself goes straight to stderr and not through Write, which would lock the
 * mutex again during a rotation. CaptureLog stores its copy first and passes the line on after
 * unlocking.
 */
#include "platform/services/Log.h"

#include <system_error>

#include "platform/services/DataFolder.h"
#include "platform/text/Utf8.h"

namespace vx {

Log::~Log() = default;

std::string QuoteForLog(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    // The limit counts input bytes before escaping, so the result may be longer: one control byte
    // becomes four characters, and the quotes and dots come on top.
    if (text.size() > maxBytes) {
        text = text.substr(0, utf8::FloorBoundary(text, maxBytes));  // never split a character's bytes
        cut = true;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::Decode(text, i);
        const char32_t c = d.codePoint;
        if (!d.valid) {
            out += utf8::kReplacementBytes;  // ill-formed bytes read as everywhere else in the game
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    out += '"';
    if (cut) {
        out += "...";
    }
    return out;
}

namespace {

// One log call is one line: line breaks inside the text are written as escapes, and ill-formed bytes
// as U+FFFD, so the file is always well-formed UTF-8.
std::string OneLine(char level, std::string_view line) {
    std::string out;
    out.reserve(line.size() + 3);
    out += level;
    out += ' ';
    for (std::size_t i = 0; i < line.size();) {
        const utf8::Decoded d = utf8::Decode(line, i);
        if (!d.valid) {
            out += utf8::kReplacementBytes;
        } else if (d.codePoint == '\n') {
            out += "\\n";
        } else if (d.codePoint == '\r') {
            out += "\\r";
        } else {
            out.append(line.substr(i, d.length));
        }
        i += d.length;
    }
    out += '\n';
    return out;
}

}  // namespace

FileLog::FileLog(const std::filesystem::path& file, std::size_t rotateBytes, int keepFiles)
    : path_(file), rotateBytes_(rotateBytes), keepFiles_(keepFiles < 1 ? 1 : keepFiles) {
    std::string folderTrouble;
    if (file.has_parent_path()) CreatePrivateFolder(file.parent_path(), folderTrouble);
    AppendFile opened = OpenPrivateForAppend(file);
    file_ = opened.file;
    if (file_ == nullptr) {
        std::string msg = "E log: cannot open log file \"" + file.string() + "\": " + opened.why;
        if (!folderTrouble.empty()) {
            msg += " (creating its folder failed: " + folderTrouble + ")";
        }
        msg += "; logging to stderr only\n";
        std::fwrite(msg.data(), 1, msg.size(), stderr);
        return;
    }
    // Start from the length left by earlier runs, or the file could grow past rotateBytes_ before
    // the first rotation.
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long at = std::ftell(file_);
        size_ = at > 0 ? static_cast<std::size_t>(at) : 0;
    }
}

FileLog::~FileLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileLog::Info(std::string_view line) {
    Write('I', line);
}

void FileLog::Error(std::string_view line) {
    Write('E', line);
}

void FileLog::Write(char level, std::string_view line) {
    const std::string text = OneLine(level, line);
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // An empty file is not rotated, so a line longer than the limit is still written whole. With a
    // limit of 100 and 90 bytes held, a line of 10 bytes stays and one of 11 rotates first.
    if (file_ != nullptr && size_ > 0 && size_ + text.size() > rotateBytes_) {
        Rotate();
    }
    // Rotate may have left file_ null; from then on nothing reopens it and lines go to stderr
    // alone.
    if (file_ != nullptr) {
        // Flushed at once so the file holds everything up to a crash.
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
        size_ += text.size();
    }
}

void FileLog::Rotate() {
    // file_ dangles from here until the reopen below, so no path may return in between.
    std::fclose(file_);
    auto numbered = [this](int n) {
        return n == 0 ? path_ : std::filesystem::path(path_.string() + "." + std::to_string(n));
    };
    std::error_code ec;
    // With three files, ".2" is removed, ".1" becomes ".2" and the current file becomes ".1". With
    // one, this removes the current file itself and the loop does not run.
    std::filesystem::remove(numbered(keepFiles_ - 1), ec);
    // Highest number first, so each target name is already free; the first error stops the
    // shifting before a later rename could overwrite a file that stayed put.
    for (int n = keepFiles_ - 2; n >= 0 && !ec; --n) {
        if (std::filesystem::exists(numbered(n), ec)) {
            std::filesystem::rename(numbered(n), numbered(n + 1), ec);
        }
    }
    if (ec) {
        const std::string msg =
            "E log: cannot rotate " + path_.string() + ": " + ec.message() + "; the file goes on growing\n";
        std::fwrite(msg.data(), 1, msg.size(), stderr);
    }
    // Still the same name: a fresh file after a rotation, the old one when it could not rotate.
    AppendFile reopened = OpenPrivateForAppend(path_);
    file_ = reopened.file;
    if (file_ == nullptr) {
        const std::string msg =
            "E log: cannot reopen " + path_.string() + ": " + reopened.why + "; logging to stderr only\n";
        std::fwrite(msg.data(), 1, msg.size(), stderr);
    }
    size_ = 0;  // a failed rotation is tried again only after another file's worth of lines
}

CaptureLog::CaptureLog(Log* echo) : echo_(echo) {}

// The lock covers only the list, so echo_ runs without it; with several threads the two logs can
// then hold lines in different orders.
void CaptureLog::Info(std::string_view line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({false, std::string(line)});
    }
    if (echo_ != nullptr) {
        echo_->Info(line);
    }
}

void CaptureLog::Error(std::string_view line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({true, std::string(line)});
    }
    if (echo_ != nullptr) {
        echo_->Error(line);
    }
}

std::vector<CaptureLog::Entry> CaptureLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

bool CaptureLog::Contains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : entries_) {
        if (e.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void CaptureLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::vector<std::string> CaptureLog::Errors() const {
    return Select(true);
}

std::vector<std::string> CaptureLog::Infos() const {
    return Select(false);
}

// Locks for itself, so a caller must not hold mutex_, which is not recursive.
std::vector<std::string> CaptureLog::Select(bool error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        if (e.error == error) {
            out.push_back(e.text);
        }
    }
    return out;
}

}  // namespace vx
