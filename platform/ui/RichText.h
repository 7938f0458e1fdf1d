#pragma once
// Rich-text markup: <size=N>…</size> and <color=NAME|#RRGGBB|#RRGGBBAA>…</color>, nestable. A tag that
// is malformed, unknown or unbalanced is kept as literal text (so a player's name shows as typed).
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace vx {

struct TextRun {
    std::string text;  // UTF-8; may contain '\n'
    float size = 0;
    Color color;
};

// Splits markup into runs of equal size and colour. Adjacent runs with the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view markup, float baseSize, Color baseColor);
// The markup with every valid tag removed (what the player reads).
std::string StripRichText(std::string_view markup);
// Colour names understood by <color=…>: white, black, red, green, blue, yellow, cyan, magenta, orange,
// purple, grey/gray, lightblue, brown, lime, navy, silver, teal, maroon, olive, aqua, fuchsia.
bool ColorFromName(std::string_view name, Color& out);

}  // namespace vx
