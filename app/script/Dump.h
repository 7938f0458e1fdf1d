#pragma once
// The scene as JSON for scripts and tests. Every object with its path, active flag (and own flag when
// an ancestor hides it), rectangle, text, sprite and tint ("#RRGGBBAA"), slider (range, value,
// interactable), button (interactable, enabled), input field, dropdown; and every audio source with
// its clip, volume and state. Names and texts that are not valid UTF-8 are written with U+FFFD in
// place of each bad sequence (platform/text/Utf8.h), so a dump never fails on what the game shows.
#include <nlohmann/json.hpp>
#include <string>

namespace vx {
class Scene;
struct Color;
}  // namespace vx

namespace vxapp {

nlohmann::ordered_json DumpScene(vx::Scene& scene);
// DumpScene as indented text.
std::string DumpText(vx::Scene& scene);
// A colour as the dump and scripts write it: "#RRGGBBAA", each channel rounded to a byte.
std::string TintHex(const vx::Color& c);

}  // namespace vxapp
