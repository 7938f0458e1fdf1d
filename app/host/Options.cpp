/*
 * Turns the command line into an Options value, driven by one table. Each row of kOptions holds an
 * option's name, its argument, its help text and a function that checks the value and stores it.
 * ParseOptions finds the row for each argument, fetches a value if the row asks for one and calls
 * that function, while BuildUsage prints the same rows, so parsing and help stay in step. The
 * first mistake ends the parse with a message in error.
 */
#include "app/host/Options.h"

#include <charconv>
#include <string_view>

#include "platform/services/Log.h"

namespace vxapp {

namespace {

// Accepts a number only when it fills the whole text: "12" passes, while "12x" stops at the x and
// fails, and a value too large for T fails through ec. A failed call may still have written out,
// as "12x" leaves 12 there. With a signed T "-3" is accepted, so callers check the range
// themselves.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A folder or file given on the command line: an empty one ("") is a mistake, never "the default".
bool SetPath(std::filesystem::path& field, std::string_view name, std::string_view v, std::string& error) {
    if (v.empty()) {
        error = std::string(name) + " needs a path, not an empty argument";
        return false;
    }
    field = std::string(v);
    return true;
}

// One command-line option. `value` names its argument in the usage text (empty for a flag, whose
// `apply` gets an empty view); `help` empty keeps the option out of the usage text.
struct OptionSpec {
    // Compared with the whole argument, so a value has to be an argument of its own: "--seed 5" is
    // understood, "--seed=5" is an unknown option.
    std::string_view name;
    std::string_view value;
    std::string_view help;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on what they are given. One that returns false must also set error, because ParseOptions
    // passes that text on as it is.
    bool (*apply)(Options& o, std::string_view v, std::string& error);
};

// Every option of the program, in the order the usage text lists them. To add one, add a line here
// (and its field in Options).
const OptionSpec kOptions[] = {
    {"--offscreen", "", "render without a display (for screenshots)",
     [](Options& o, std::string_view, std::string&) {
         o.mode = Mode::Offscreen;
         return true;
     }},
    {"--headless", "", "run without rendering at all",
     [](Options& o, std::string_view, std::string&) {
         o.mode = Mode::Headless;
         return true;
     }},
    {"--window", "", "",
     [](Options& o, std::string_view, std::string&) {
         o.mode = Mode::Window;
         return true;
     }},
    {"--data-dir", "DIR", "where the progress, log and analytics are kept",
     [](Options& o, std::string_view v, std::string& e) { return SetPath(o.dataDir, "--data-dir", v, e); }},
    {"--content-dir", "DIR", "where the game's content is, a folder or a .zip (default: beside the program)",
     [](Options& o, std::string_view v, std::string& e) {
         return SetPath(o.contentDir, "--content-dir", v, e);
     }},
    {"--lang", "CODE", "the device language to use, e.g. de, ru_RU (default: the locale)",
     [](Options& o, std::string_view v, std::string& e) {
         if (v.empty()) {
             e = "--lang needs a language code, not an empty argument";
             return false;
         }
         o.lang = std::string(v);
         return true;
     }},
    {"--seed", "N", "seed of the random generator (the same seed plays the same game)",
     [](Options& o, std::string_view v, std::string& e) {
         if (!ParseNumber(v, o.seed)) {
             e = "--seed takes a whole number";
             return false;
         }
         o.seedSet = true;
         return true;
     }},
    {"--network", "MODE", "auto (default: a connection test decides), online or offline",
     [](Options& o, std::string_view v, std::string& e) {
         if (v != "auto" && v != "online" && v != "offline") {
             e = "--network takes auto, online or offline";
             return false;
         }
         o.network = std::string(v);
         return true;
     }},
    {"--ads", "MODE", "the game's own adverts: fill (default), nofill (none ever loads) or fail",
     [](Options& o, std::string_view v, std::string& e) {
         if (v != "fill" && v != "nofill" && v != "fail") {
             e = "--ads takes fill, nofill or fail";
             return false;
         }
         o.ads = std::string(v);
         return true;
     }},
    {"--renderer", "KIND", "software (default) or gpu (OpenGL or OpenGL ES 2, drawn whole every frame)",
     [](Options& o, std::string_view v, std::string& e) {
         if (v != "software" && v != "gpu") {
             e = "--renderer takes software or gpu";
             return false;
         }
         o.gpu = v == "gpu";
         return true;
     }},
    {"--debug", "", "show the debug panel: cheats and fixed drops for testing",
     [](Options& o, std::string_view, std::string&) {
         o.debug = true;
         return true;
     }},
    {"--script", "FILE", "run an automation script; the run ends with it",
     [](Options& o, std::string_view v, std::string& e) { return SetPath(o.script, "--script", v, e); }},
    {"--size", "WxH", "window or offscreen size in pixels (default 540x960)",
     [](Options& o, std::string_view v, std::string& e) {
         // "540x960" splits at index 3 into 540 and 960. "x960" fails on its empty width, and
         // "540x960x2" fails because "960x2" is not all number. Both sizes go into locals first,
         // so a refused value leaves the width and height in the options as they were.
         size_t x = v.find('x');
         int w = 0, h = 0;
         if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
             !ParseNumber(v.substr(x + 1), h) || w < 90 || h < 160 || w > 8192 || h > 8192) {
             e = "--size takes WIDTHxHEIGHT between 90x160 and 8192x8192";
             return false;
         }
         o.width = w;
         o.height = h;
         return true;
     }},
    {"--frames", "N", "stop after N frames when no script runs",
     [](Options& o, std::string_view v, std::string& e) {
         // The sign is tested apart because "-1" is a valid whole number to ParseNumber.
         if (!ParseNumber(v, o.frames) || o.frames < 0) {
             e = "--frames takes a whole number of frames";
             return false;
         }
         return true;
     }},
    {"--stats", "", "print start-up and frame timings at exit",
     [](Options& o, std::string_view, std::string&) {
         o.stats = true;
         return true;
     }},
    {"--full-redraw", "", "draw every frame whole instead of only what changed",
     [](Options& o, std::string_view, std::string&) {
         o.fullRedraw = true;
         return true;
     }},
    {"--show-redraw", "", "outline the rectangles each frame redraws",
     [](Options& o, std::string_view, std::string&) {
         o.showRedraw = true;
         return true;
     }},
    {"--help", "", "",
     [](Options& o, std::string_view, std::string&) {
         o.help = true;
         return true;
     }},
    {"-h", "", "",
     [](Options& o, std::string_view, std::string&) {
         o.help = true;
         return true;
     }},
    {"--version", "", "",
     [](Options& o, std::string_view, std::string&) {
         o.version = true;
         return true;
     }},
};

std::string BuildUsage() {
    std::string out = "Usage: vexabox [options]\n";
    for (const OptionSpec& opt : kOptions) {
        // Rows without help text are left out here; --help and --version get a fixed line after
        // the loop instead.
        if (opt.help.empty()) continue;
        std::string left = "  " + std::string(opt.name);
        if (!opt.value.empty()) left += " " + std::string(opt.value);
        // Help texts start at column 25: "  --headless" has 12 characters and is padded with 13
        // blanks. A left part of 25 or more gets two blanks, so that it does not run into its
        // help.
        if (left.size() < 25)
            left.resize(25, ' ');
        else
            left += "  ";
        out += left + std::string(opt.help) + "\n";
    }
    out += "  --help, --version\n";
    out +=
        "The designer tools (docs/balancing.md):\n"
        "  vexabox validate [--content-dir DIR]   check the content (a folder or a .zip) as the game does\n"
        "  vexabox simulate BOX [options]         simulate openings of a box (simulate --help)\n"
        "The progress in one file (README, \"Moving progress to another device\"):\n"
        "  vexabox export FILE [--data-dir DIR]   write the progress to FILE\n"
        "  vexabox import FILE [--data-dir DIR]   make FILE the progress, the one there kept aside\n";
    return out;
}

}  // namespace

const char* UsageText() {
    // Static, so the text is built on the first call and the returned pointer stays valid
    // afterwards.
    static const std::string usage = BuildUsage();
    return usage.c_str();
}

// Writes into out as it goes: when it returns false, the options before the faulty one have
// already been applied. An option given twice is applied twice, so the later value stands. Parsing
// starts at 1 because argv[0] is the program's name.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    std::string_view modeGiven;  // the first of --offscreen, --headless and --window given
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i] ? argv[i] : "";
        const OptionSpec* opt = nullptr;
        for (const OptionSpec& s : kOptions)
            if (s.name == a) opt = &s;
        if (!opt) {
            error = "unknown option " + vx::QuoteForLog(a) + " (try --help)";
            return false;
        }
        // One way to run: two of them together would leave the choice to their order.
        if (a == "--offscreen" || a == "--headless" || a == "--window") {
            // Repeating the same mode is allowed; only two different ones clash. modeGiven may be
            // kept as a view because it points into argv, not into a temporary.
            if (!modeGiven.empty() && modeGiven != a) {
                error = std::string(modeGiven) + " and " + std::string(a) +
                        " cannot be used together: give one of them";
                return false;
            }
            modeGiven = a;
        }
        std::string_view v;
        if (!opt->value.empty()) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Advancing i keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, so in "--script --debug" the file is named "--debug".
            v = argv[++i];
        }
        if (!opt->apply(out, v, error)) return false;
    }
    return true;
}

}  // namespace vxapp
