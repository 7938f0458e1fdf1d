// The example script the README prints runs as printed: a new player copying it gets a pass.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSupport.h"

namespace {

// The first fenced block after the line that ends in "Example:" in the README's script section.
std::string ReadmeExample(std::string& why) {
    const std::string readme = e2e::ReadFile(std::filesystem::path(VX_SOURCE_DIR) / "README.md");
    const size_t section = readme.find("### Automation scripts");
    const size_t intro = section == std::string::npos ? section : readme.find("Example:\n", section);
    const size_t open = intro == std::string::npos ? intro : readme.find("```\n", intro);
    const size_t close = open == std::string::npos ? open : readme.find("\n```", open + 4);
    if (close == std::string::npos) {
        why = "README.md has no \"Example:\" code block under \"### Automation scripts\"";
        return "";
    }
    return readme.substr(open + 4, close + 1 - (open + 4));
}

TEST(ReadmeExample, TheExampleScriptRunsAsPrinted) {
    std::string why;
    const std::string script = ReadmeExample(why);
    ASSERT_FALSE(script.empty()) << why;
    EXPECT_NE(script.find("tap Btn_music"), std::string::npos) << script;
    auto dir = e2e::TempFolder("readme");
    auto run = e2e::RunGame(dir, script, "--headless --lang en");
    EXPECT_EQ(run.exitCode, 0) << script << run.err;
}

}  // namespace
