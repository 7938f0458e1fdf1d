#pragma once
// Helpers for the designer tools' tests: a scratch folder, a copy of the shipped content to break, the
// tools run in this process with their output caught, and the real program run with its output read.
//
// In this header: TempDir, Output.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tools_test {

inline const std::filesystem::path kSourceContent = std::filesystem::path(VX_SOURCE_DIR) / "content";
inline const std::filesystem::path kProgramContent = std::filesystem::path(VX_BINARY_DIR) / "content";
inline const std::filesystem::path kProgram = std::filesystem::path(VX_BINARY_DIR) / "vexabox";

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& name) {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vexabox-tools-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first `from` in a file with `to`; false when the file does not hold `from`.
inline bool Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
    return true;
}

// The shipped content copied into `dir`/content.
inline std::filesystem::path CopyContent(const std::filesystem::path& dir) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(kSourceContent, content, std::filesystem::copy_options::recursive);
    return content;
}

struct Output {
    int exitCode = -1;
    std::string out, err;
};

// Runs a tool's Run(args, content, out, err) in this process.
inline Output RunTool(const std::function<int(std::FILE*, std::FILE*)>& run) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Output o;
    o.exitCode = run(out, err);
    for (auto [file, text] : {std::pair{out, &o.out}, std::pair{err, &o.err}}) {
        std::fflush(file);
        std::rewind(file);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text->append(buf, n);
        std::fclose(file);
    }
    return o;
}

// Runs the real program with `args` in `dir`; its output goes to files there.
inline Output RunProgram(const std::filesystem::path& dir, const std::string& args) {
    const std::string cmd = "'" + kProgram.string() + "' " + args + " >'" + (dir / "out.txt").string() +
                            "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    Output o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(dir / "out.txt");
    o.err = ReadFile(dir / "err.txt");
    return o;
}

}  // namespace tools_test
