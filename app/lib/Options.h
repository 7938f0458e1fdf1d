#pragma once
// The command line of the program.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vxapp {

enum class Mode { Window, Offscreen, Headless };

struct Options {
    Mode mode = Mode::Window;
    std::filesystem::path dataDir;     // empty: the default data folder
    std::filesystem::path contentDir;  // empty: "content" beside the program
    std::filesystem::path script;      // an automation script to run
    std::string lang;                  // the device language to pretend, e.g. "de", "ru_RU"
    std::string network = "auto";      // auto | online | offline
    uint64_t seed = 0;
    bool seedSet = false;
    int width = 540, height = 960;  // window or offscreen output size in pixels
    int frames = -1;                // with no script: stop after this many frames (-1: run until quit)
    bool stats = false;             // print start-up and frame timings at exit
    bool debug = false;             // show the debug panel (cheats, fixed drops, advert stand-ins)
    bool help = false;
    bool version = false;
};

// Parses argv; on failure returns false with a message for the player.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace vxapp
