#pragma once
// A picture written by hand as SVG, saved as a PNG without a window or a display: the shapes go through
// SDL_image's SVG rasteriser, and the captions, which that rasteriser does not draw, are set with
// DejaVu Sans through SDL_ttf, each with a dark outline so it reads on any background. Used by the
// balancing tools' charts; needs no video subsystem.
//
//   std::vector<vx::PictureLabel> labels = {{.x = 40, .y = 60, .text = "Coins", .px = 36, .bold = true}};
//   std::string error;
//   if (!vx::WriteSvgPng(svg, 1200, 800, labels, fontsDir, "chart.png", error)) { ... }
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace vx {

class Resources;

struct PictureLabel {
    enum class Anchor { Start, Middle, End };  // where x is: the text's left end, middle or right end
    float x = 0;
    float y = 0;  // the baseline, as in SVG
    std::string text;
    int px = 28;
    bool bold = false;
    Color color = Color::White();
    Anchor anchor = Anchor::Start;
    bool outline = true;
};

// Rasterises `svg` at width x height pixels (its <text> elements are not drawn), sets `labels` over it
// with the fonts fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf of `fonts`, and writes `png` through a
// temporary file beside it, so a failed write never leaves half a file. False with a reason otherwise.
bool WriteSvgPng(std::string_view svg, int width, int height, const std::vector<PictureLabel>& labels,
                 const Resources& fonts, const std::filesystem::path& png, std::string& error);

}  // namespace vx
