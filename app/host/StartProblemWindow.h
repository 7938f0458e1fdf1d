#pragma once
// What stops the game before it starts (its content missing or faulty) is logged, and the log goes to
// a terminal or a file: a player who started the game from a desktop would see nothing at all. Such a
// game in a window also shows the problems in a message window before it exits.
#include <cstddef>
#include <string>
#include <vector>

#include "app/host/Options.h"

namespace vxapp {

// True for a player's game in a window: never offscreen or headless, and never a run that ends by
// itself (a script, --frames), which runs unattended and would wait forever for the window's OK.
bool ShowsStartProblemWindow(const Options& options);

// The window's title.
inline constexpr const char* kStartProblemTitle = "VexaBox cannot start";

// The window's text: `summary`, then the problems one a line, at most `shown` of them; more are
// counted in one closing line, since the window would grow past the screen. Each line is cut at 300
// bytes (between characters) for the same reason, and ill-formed bytes read as U+FFFD.
std::string StartProblemText(const std::string& summary, const std::vector<std::string>& problems,
                             std::size_t shown = 12);

}  // namespace vxapp
