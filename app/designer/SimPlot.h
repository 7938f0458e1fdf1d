#pragma once
// Charts of a simulation in the game's look (deep night-blue background, gold, sky and violet accents,
// bold dark outlines, rounded panels): histograms of what one opening gives, and the cumulative curve
// of openings needed to reach a goal. A chart is SVG written by hand; as PNG it goes through the SVG
// rasteriser with the captions set by the font renderer (platform/sdl/SvgPicture.h).
//
//   SimPlot::Picture p = SimPlot::OpeningsChart(about, result);
//   SimPlot::Save(p, "coins.svg", content, error);   // or "coins.png"
#include <filesystem>
#include <string>
#include <vector>

#include "app/designer/SimReport.h"
#include "app/designer/Simulator.h"
#include "platform/sdl/SvgPicture.h"

class SimPlot {
public:
    struct Picture {
        int width = 1200;
        int height = 800;
        std::string shapes;                    // SVG elements, no text
        std::vector<vx::PictureLabel> labels;  // the captions
    };

    // Four histograms, one a kind of drop: how often an opening gives each amount (drops for new
    // skirmers), with the simulated mean (white) and the exact expectation (red, dashed).
    static Picture OpeningsChart(const SimReport::About& about, const Simulator::OpeningsResult& r);
    // Until: the share of runs that reached the goal within x openings, with p50, p90 and p99 marked.
    // Budget: histograms of openings bought and skirmers owned at the end.
    static Picture RunsChart(const SimReport::About& about, const SimReport::Question& q,
                             const Simulator::RunsResult& r);

    // The whole document, captions as <text> in DejaVu Sans.
    static std::string Svg(const Picture& p);
    // Writes FILE.svg or FILE.png (by its extension, in any case; a PNG's captions in the fonts of
    // `fonts`, a content holding fonts/); false with a reason otherwise.
    static bool Save(const Picture& p, const std::filesystem::path& file, const vx::Resources& fonts,
                     std::string& error);
};
