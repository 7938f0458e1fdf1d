#pragma once
// The command line of the program. Every option is one line of the table in Options.cpp, which also
// writes the usage text; a path option given as an empty argument ("") is an error, not its default.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vxapp {

enum class Mode { Window, Offscreen, Headless };

struct Options {
    Mode mode = Mode::Window;
    std::filesystem::path dataDir;     // not given: the default data folder
    std::filesystem::path contentDir;  // not given: "content" beside the program
    std::filesystem::path script;      // an automation script to run (the run ends with it)
    std::string lang;                  // the device language to pretend, e.g. "de", "ru_RU"
    std::string network = "auto";      // auto | online | offline
    std::string ads = "fill";          // the local advert network: fill | nofill | fail
    bool gpu = false;                  // --renderer gpu: an accelerated renderer (OpenGL or OpenGL ES 2)
    uint64_t seed = 0;
    bool seedSet = false;
    int width = 540, height = 960;  // window or offscreen output size in pixels
    int frames = -1;                // with no script: stop after this many frames (-1: run until quit)
    bool stats = false;             // print start-up and frame timings at exit
    bool debug = false;             // show the debug panel (cheats, fixed drops, advert stand-ins)
    bool fullRedraw = false;        // draw every frame whole (not only what changed)
    bool showRedraw = false;        // outline the rectangles each frame redraws
    bool help = false;
    bool version = false;
};

// Parses argv; on failure returns false with a message for the player.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace vxapp
