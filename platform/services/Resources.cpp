#include "platform/services/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

Resources::~Resources() = default;

FileResources::FileResources(fs::path root, Log* log) : root_(std::move(root)), log_(log) {}

std::optional<std::string> FileResources::LoadText(const std::string& path) const {
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        if (log_ != nullptr) {
            log_->Error("resources: refused path \"" + path + "\": " + why);
        }
        return std::nullopt;
    };
    if (path.empty()) {
        return refuse("empty");
    }
    if (path.find('\0') != std::string::npos) {
        return refuse("contains a NUL byte");
    }
    const fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_path()) {
        return refuse("absolute");
    }
    for (const fs::path& part : relative) {
        if (part == "..") {
            return refuse("leaves the content folder");
        }
    }

    const fs::path plain = root_ / relative;
    std::error_code ec;
    if (fs::is_regular_file(plain, ec)) {
        return ReadFile(plain);
    }
    if (!relative.has_extension()) {
        fs::path withTxt = plain;
        withTxt += ".txt";
        if (fs::is_regular_file(withTxt, ec)) {
            return ReadFile(withTxt);
        }
    }
    return std::nullopt;
}

std::optional<std::string> FileResources::ReadFile(const fs::path& file) const {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (log_ != nullptr) {
            log_->Error("resources: cannot read " + file.string() + ": " + why);
        }
        return std::nullopt;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rbe"), &std::fclose);
    if (!in) {
        return fail(std::strerror(errno));
    }
    // Read in pieces rather than trusting the size on disk, stopping one byte past the limit.
    std::string text;
    char buffer[64 * 1024];
    while (text.size() <= kMaxBytes) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
        text.append(buffer, got);
        if (got < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(in.get()) != 0) {
        return fail("read error");
    }
    if (text.size() > kMaxBytes) {
        return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    }
    return text;
}

void FixtureResources::Set(const std::string& path, const std::string& text) {
    texts_.insert_or_assign(path, text);
}

std::optional<std::string> FixtureResources::LoadText(const std::string& path) const {
    const auto it = texts_.find(path);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace vx
