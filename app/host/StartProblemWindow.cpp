/*
 * Decides whether a start failure gets a message window, and builds its text with limits on line
 * length and number of problems.
 */
#include "app/host/StartProblemWindow.h"

#include "platform/text/Utf8.h"

namespace vxapp {

bool ShowsStartProblemWindow(const Options& options) {
    return options.mode == Mode::Window && options.script.empty() && options.frames < 0;
}

std::string StartProblemText(const std::string& summary, const std::vector<std::string>& problems,
                             std::size_t shown) {
    constexpr std::size_t kLineBytes = 300;
    std::string text = summary;
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i) {
        const std::string_view line = problems[i];
        // The limit counts bytes before sanitising, so replacement characters can make the shown
        // line longer.
        text += "\n\n" + vx::utf8::Sanitize(line.substr(0, vx::utf8::FloorBoundary(line, kLineBytes)));
        if (line.size() > kLineBytes) text += "...";
    }
    // With 15 problems and 12 shown, this reports 3 more.
    if (problems.size() > shown)
        text += "\n\n... and " + std::to_string(problems.size() - shown) +
                " more (vexabox validate lists them all)";
    return text;
}

}  // namespace vxapp
