/*
 * Turns the argument list into an Options value in one pass from left to right. Options that take
 * a value pull the following argument through a local helper, and numbers go through a strict
 * parser that accepts nothing but the whole text. The first error ends the pass with a message,
 * and what was parsed before it stays in the output. Repeated options overwrite earlier ones, so
 * the last mode given wins.
 */
#include "app/lib/Options.h"

#include <charconv>
#include <string_view>

namespace vxapp {

namespace {
// Succeeds only when from_chars consumed all of s: "12" passes, while "12x", an empty text and a
// number too large for T are refused. On "12x" out has already become 12, so callers must not use
// it after false.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
    return "Usage: vexabox [options]\n"
           "  --offscreen            render without a display (for screenshots)\n"
           "  --headless             run without rendering at all\n"
           "  --data-dir DIR         where the progress, log and analytics are kept\n"
           "  --content-dir DIR      where the game's content is (default: beside the program)\n"
           "  --lang CODE            the device language to use, e.g. de, ru_RU (default: the locale)\n"
           "  --seed N               seed of the random generator (the same seed plays the same game)\n"
           "  --network MODE         auto, online or offline\n"
           "  --debug                show the debug panel: cheats and fixed drops for testing\n"
           "  --script FILE          run an automation script\n"
           "  --size WxH             window or offscreen size in pixels (default 540x960)\n"
           "  --frames N             stop after N frames when no script runs\n"
           "  --stats                print start-up and frame timings at exit\n"
           "  --help, --version\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument as it stands, even one that starts with dashes, and advances the
        // loop's own index so that it is not read again as an option.
        auto value = [&](std::string_view& v) -> bool {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--offscreen") {
            out.mode = Mode::Offscreen;
        } else if (a == "--headless") {
            out.mode = Mode::Headless;
        } else if (a == "--window") {
            out.mode = Mode::Window;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = std::string(v);
        } else if (a == "--content-dir") {
            if (!value(v)) return false;
            out.contentDir = std::string(v);
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.script = std::string(v);
        } else if (a == "--lang") {
            if (!value(v)) return false;
            out.lang = std::string(v);
        } else if (a == "--network") {
            if (!value(v)) return false;
            if (v != "auto" && v != "online" && v != "offline") {
                error = "--network takes auto, online or offline";
                return false;
            }
            out.network = std::string(v);
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, out.seed)) {
                // A missing value has already set its own message, which is kept. This relies on
                // the caller passing in an empty error.
                if (error.empty()) error = "--seed takes a whole number";
                return false;
            }
            // Tells an explicit seed of 0 from no seed at all.
            out.seedSet = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "540x960" splits at index 3 into 540 and 960. For "540x" the second part is empty,
            // which ParseNumber refuses, and so is a second x, as in "540x960x2".
            size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), out.width) ||
                !ParseNumber(v.substr(x + 1), out.height) || out.width < 90 || out.height < 160 ||
                out.width > 8192 || out.height > 8192) {
                error = "--size takes WIDTHxHEIGHT between 90x160 and 8192x8192";
                return false;
            }
        } else if (a == "--frames") {
            // Zero is accepted; the negative default means no limit and cannot be given here.
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames takes a whole number of frames";
                return false;
            }
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--debug") {
            out.debug = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag: parsing goes on, so a bad option after it still fails.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else {
            error = "unknown option " + std::string(a) + " (try --help)";
            return false;
        }
    }
    return true;
}

}  // namespace vxapp
