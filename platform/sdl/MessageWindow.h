#pragma once
// A message window of the desktop, for what the player must read when there is no game to show it in:
// SDL's simple message box with an OK button. It needs no SDL context and may come before one.
#include <string>

namespace vx {

// Shows `text` under `title` with an error's look and waits until the player closes it. False, with
// the reason in `error`, when it cannot be shown (no display, say).
bool ShowErrorWindow(const std::string& title, const std::string& text, std::string& error);

}  // namespace vx
