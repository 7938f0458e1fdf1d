/*
 * Picks a tool from the first argument and hands it the remaining words with stdout and stderr;
 * only validate and simulate are also given the content folder beside the executable.
 */
#include "app/designer/ToolCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/designer/Simulate.h"
#include "app/designer/Validate.h"
#include "app/host/ProgressCommand.h"

namespace vxapp {

namespace {

// The content copied beside the program by the build.
std::filesystem::path ProgramContent(const char* argv0) {
    // The link names the running file whatever the working directory; if it cannot be read,
    // argv[0] made absolute stands in, and the error_code overloads report filesystem errors
    // instead of throwing them.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : "vexabox", ec);
    return exe.parent_path() / "content";
}

}  // namespace

bool RunToolCommand(int argc, const char* const* argv, int& exitCode) {
    if (argc < 2 || !argv[1]) return false;
    const std::string_view tool = argv[1];
    // Another first word, an option included, returns false and leaves exitCode untouched.
    if (tool != "validate" && tool != "simulate" && tool != "export" && tool != "import") return false;
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    if (tool == "export" || tool == "import") {
        exitCode = RunProgressCommand(tool, args, stdout, stderr);
        return true;
    }
    const std::filesystem::path content = ProgramContent(argv[0]);
    exitCode = tool == "validate" ? Validate::Run(args, content, stdout, stderr)
                                  : Simulate::Run(args, content, stdout, stderr);
    return true;
}

}  // namespace vxapp
