#pragma once
// Reading and rewriting the root <svg> element of a sprite, so that a sprite can be rasterised at any
// pixel size, stretched like the picture it is drawn as.
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Math.h"

namespace vx {

// The sprite's own size in user units: width/height (plain numbers or px), else the viewBox size.
std::optional<Vec2> SvgIntrinsicSize(std::string_view svg);

// The document with its root set to exactly w x h pixels, its viewBox stretched over that area
// (preserveAspectRatio="none"). A root without a viewBox gets one from its width and height. Empty
// when the root cannot be understood (no <svg> element, a broken tag, sizes in units other than px).
std::optional<std::string> SvgWithRootSize(std::string_view svg, int w, int h);

}  // namespace vx
