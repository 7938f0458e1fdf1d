/*
 * Reads a text of one command per line, checks it whole, then plays it against a running game
 * through a ScriptHost. ParseScript looks each verb up in a table, splits its arguments and runs
 * the verb's own check, so bad numbers, keys, tints and check names are refused before the first
 * frame. RunScript takes the commands in order, looks the verb up again and calls its action,
 * which posts input, steps frames or inspects the scene. Errors are carried as strings, empty
 * meaning success, and the first failure ends the parse or the run. The actions convert their
 * arguments without reporting errors, so they count on commands that came through ParseScript.
 */
#include "app/script/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/script/Dump.h"
#include "app/script/Tap.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace vxapp {

namespace {

// Seconds in a script become frames at this rate: "wait 0.5" is lround(0.5 * 60) = 30 steps, while
// "wait 0.005" comes to 0.3 of a frame and runs none.
constexpr double kFrameRate = 60;
// The limit also bounds the frame count: 86400 * 60 = 5,184,000, which fits a long even where that
// has 32 bits.
constexpr double kMaxSeconds = 86400;   // a day of game time: more is surely a typing mistake
constexpr double kMaxDrag = 10000;      // canvas units (the canvas is 1080 x 1920)
constexpr double kMaxKeyboard = 10000;  // output pixels: taller than any screen
// The number of moves between press and release, one frame each: a drag of 200 units advances 20
// units a frame.
constexpr int kDragFrames = 10;

std::string Quote(std::string_view s) {
    return vx::QuoteForLog(s, 400);
}

// Six significant digits without trailing zeros, for messages: 0.25 prints as "0.25" and 1e9 as
// "1e+09". The longest result of this format is well under 32 bytes.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// A finite decimal number, the whole word ("1abc", "nan", "inf" and "" are not).
bool ReadNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    double v = 0;
    // from_chars ignores the locale, skips no leading blanks and takes no plus sign, so " 5" and
    // "+5" are refused. It does accept "inf" and "nan", hence the test for a finite value, and it
    // stops quietly at the first character that does not belong, hence the test that p reached the
    // end.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "" when `s` is a number in [lo, hi]; otherwise what is wrong, for the message.
std::string CheckNumber(std::string_view what, std::string_view s, double lo, double hi) {
    double v = 0;
    if (!ReadNumber(s, v) || v < lo || v > hi)
        return std::string(what) + " must be a number from " + Number(lo) + " to " + Number(hi) + ", not " +
               Quote(s);
    return "";
}

// For arguments that CheckNumber has already passed. A text that is no number would give 0 without
// a word, because ReadNumber leaves its output alone when it fails.
double NumberOf(std::string_view s) {
    double v = 0;
    ReadNumber(s, v);  // checked when the script was read
    return v;
}

// ---- keys ----

struct KeyName {
    std::string_view name;     // as the window reports it
    std::string_view aliases;  // other spellings, lower case, separated by spaces
};
// CanonicalKey returns views into this table; they point at string literals and so stay valid as
// long as the program runs. The array size is written out and has to grow with a new entry, or the
// table does not compile.
constexpr std::array<KeyName, 10> kKeys{{{"Escape", "esc back"},
                                         {"Return", "enter"},
                                         {"Space", ""},
                                         {"Backspace", ""},
                                         {"Delete", "del"},
                                         {"Left", ""},
                                         {"Right", ""},
                                         {"Home", ""},
                                         {"End", ""},
                                         {"F11", ""}}};

// Changes ASCII letters only and does not ask the locale, so the bytes of a longer UTF-8 character
// pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The key's name as the window reports it, whatever case the script uses; empty for an unknown key.
std::string_view CanonicalKey(std::string_view key) {
    const std::string lower = Lower(key);
    for (const KeyName& k : kKeys) {
        if (Lower(k.name) == lower) return k.name;
        std::string_view rest = k.aliases;
        // Takes the aliases word by word. For "esc back" the first turn compares "esc" and leaves
        // "back"; then find gives npos, substr takes the whole remainder, and rest becomes empty,
        // which ends the loop.
        while (!rest.empty()) {
            size_t space = rest.find(' ');
            if (rest.substr(0, space) == lower) return k.name;
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    return {};
}

std::string KeyList() {
    std::string out;
    for (const KeyName& k : kKeys) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

// Shared by key, keydown and keyup. Reading args[0] is allowed because ParseLine has compared the
// number of arguments with the verb's limits before it calls a check.
std::string CheckKey(const ScriptCommand& c) {
    return CanonicalKey(c.args[0]).empty() ? "unknown key " + Quote(c.args[0]) + " (keys: " + KeyList() + ")"
                                           : std::string();
}

// ---- files ----

// Writes a file whole or not at all: a temporary file beside the target, then renamed over it.
// `write` fills the temporary file and says why when it cannot.
template <class Write>
std::string WriteWhole(const std::filesystem::path& target, std::string_view what, Write write) {
    std::error_code ec;
    // A bare file name such as "dump.json" has an empty parent path, which is_directory would turn
    // down, so "." stands in for it.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // A path that ends in a slash names a folder and has no file name to write to.
    if (target.filename().empty()) return "no file name for the " + std::string(what);
    if (!std::filesystem::is_directory(folder, ec))
        return "cannot write the " + std::string(what) + " " + Quote(target.string()) + ": no folder " +
               Quote(folder.string());
    // The temporary file must be in the target's own folder, since a rename cannot cross from one
    // file system to another. The process id keeps two running games apart: process 4242 writes
    // "dump.json" as ".dump.json.tmp-4242".
    const std::filesystem::path temp =
        folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()));
    std::string why;
    // The callback must have closed the file when it returns, because the rename follows directly.
    // On failure a half-written file is removed and the old target is left as it was.
    if (!write(temp, why)) {
        std::filesystem::remove(temp, ec);
        return "cannot write the " + std::string(what) + " " + Quote(target.string()) +
               (why.empty() ? "" : ": " + why);
    }
    // On POSIX systems this replaces an existing target in one step, so another program that opens
    // the path finds the old content or the new, not a mixture.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write the " + std::string(what) + " " + Quote(target.string()) + ": " + ec.message();
    }
    return "";
}

// ---- the runner ----

struct Runner {
    // Borrowed for one run. RunScript makes a new Runner each time, so a script starts with direct
    // input whatever the previous one chose.
    ScriptHost& host;
    bool touch = false;  // input as a phone's system sends it (`input touch`)
    vx::Engine& engine() { return host.engine(); }
    // Looks at quit before each step, so a game that ends in the middle of a long wait also ends
    // the wait. The caller has to ask quit() itself to know whether the frames were cut short.
    void Frames(long n) {
        for (long i = 0; i < n && !engine().quit(); ++i) host.Step();
    }
};

using ArgCheck = std::string (*)(const ScriptCommand& c);
using Action = std::string (*)(Runner& r, const ScriptCommand& c);

// ---- expect checks ----

struct Check {
    std::string_view name;
    bool takesValue;
    std::string (*checkValue)(std::string_view v);  // at reading; null when any text will do
    // "" when it holds; otherwise what was found. `who` is the object's name as the script wrote it.
    std::string (*test)(vx::GameObject& obj, const std::string& who, const std::string& value);
};

// Prefers the text on the object itself and falls back to one below it, so a check can name a
// button whose label is a child. The result may be null, and both callers test for it.
vx::Text* TextOf(vx::GameObject& obj) {
    auto* t = obj.Get<vx::Text>();
    return t ? t : obj.GetInChildren<vx::Text>();
}

// Looks at the object itself and not at its children, unlike TextOf. `why` is set only when the
// result is null, so a caller can return it as the failure straight away.
template <class T>
T* Need(vx::GameObject& obj, const std::string& who, std::string_view kind, std::string& why) {
    T* c = obj.Get<T>();
    if (!c) why = Quote(who) + " has no " + std::string(kind);
    return c;
}

std::string CheckTint(std::string_view v) {
    vx::Color c;
    // The view is copied into a string first because FromHex takes a C string, and a view need not
    // end in a zero byte.
    if (!vx::Color::FromHex(std::string(v).c_str(), c))
        return "a tint is written \"#RRGGBB\" or \"#RRGGBBAA\", not " + Quote(v);
    return "";
}

// Both the component's own flag and interactable must be on. The checks "enabled" and "disabled"
// share this answer, so for an object with a button exactly one of them holds.
bool ButtonEnabled(const vx::Button& b) {
    return b.enabled() && b.interactable;
}

// The tests are lambdas without captures, since the fields are plain function pointers; what a
// test needs comes in as arguments. A name must appear once, because FindCheck returns the first
// match. The order of the rows shows only in the list that CheckList prints.
const Check kChecks[] = {
    {"text", true, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         vx::Text* t = TextOf(obj);
         if (!t) return Quote(who) + " has no text";
         if (t->text != want) return "expected " + who + " text " + Quote(want) + ", found " + Quote(t->text);
         return "";
     }},
    {"contains", true, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         vx::Text* t = TextOf(obj);
         if (!t) return Quote(who) + " has no text";
         // An empty text is found in every string, so contains "" only proves that the object has
         // a text.
         if (t->text.find(want) == std::string::npos)
             return "expected " + who + " text to contain " + Quote(want) + ", found " + Quote(t->text);
         return "";
     }},
    {"active", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         return obj.activeInHierarchy() ? "" : "expected " + who + " active, found inactive";
     }},
    {"inactive", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         return obj.activeInHierarchy() ? "expected " + who + " inactive, found active" : "";
     }},
    {"sprite", true, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         std::string why;
         auto* img = Need<vx::Image>(obj, who, "image", why);
         if (!img) return why;
         if (img->sprite != want)
             return "expected " + who + " sprite " + Quote(want) + ", found " + Quote(img->sprite);
         return "";
     }},
    {"tint", true, CheckTint,
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         std::string why;
         auto* img = Need<vx::Image>(obj, who, "image", why);
         if (!img) return why;
         vx::Color wanted;
         vx::Color::FromHex(want.c_str(), wanted);  // checked when the script was read
         // Compares the colours as the dump writes them, after rounding to bytes, because the
         // float channels would seldom be exactly equal. A red of 0.501 is 127.8 out of 255,
         // rounds to 128 and therefore matches a wanted 80 in hex.
         if (TintHex(img->color) != TintHex(wanted))
             return "expected " + who + " tint " + TintHex(wanted) + ", found " + TintHex(img->color);
         return "";
     }},
    {"enabled", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* b = Need<vx::Button>(obj, who, "button", why);
         if (!b) return why;
         return ButtonEnabled(*b) ? "" : "expected " + who + " enabled, found disabled";
     }},
    {"disabled", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* b = Need<vx::Button>(obj, who, "button", why);
         if (!b) return why;
         return ButtonEnabled(*b) ? "expected " + who + " disabled, found enabled" : "";
     }},
    {"interactive", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* s = Need<vx::Slider>(obj, who, "slider", why);
         if (!s) return why;
         return s->interactable ? "" : "expected " + who + " interactive, found noninteractive";
     }},
    {"noninteractive", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* s = Need<vx::Slider>(obj, who, "slider", why);
         if (!s) return why;
         return s->interactable ? "expected " + who + " noninteractive, found interactive" : "";
     }},
    {"value", true, [](std::string_view v) { return CheckNumber("a slider value", v, -1e9, 1e9); },
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         std::string why;
         auto* s = Need<vx::Slider>(obj, who, "slider", why);
         if (!s) return why;
         const double w = NumberOf(want);
         // The allowed difference is a fixed 0.001 plus a millionth of the wanted value, since the
         // rounding error of a float grows with its size. For 0.5 that is about 0.001, for 1000000
         // it is 1.001.
         if (std::fabs(s->value() - w) > 0.001 + 1e-6 * std::fabs(w))
             return "expected " + who + " value " + want + ", found " + Number(s->value());
         return "";
     }},
    {"playing", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* s = Need<vx::AudioSource>(obj, who, "audio source", why);
         if (!s) return why;
         return s->isPlaying() ? "" : "expected " + who + " playing";
     }},
    {"paused", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* s = Need<vx::AudioSource>(obj, who, "audio source", why);
         if (!s) return why;
         return s->isPaused() ? "" : "expected " + who + " paused";
     }},
    {"silent", false, nullptr,
     [](vx::GameObject& obj, const std::string& who, const std::string&) -> std::string {
         std::string why;
         auto* s = Need<vx::AudioSource>(obj, who, "audio source", why);
         if (!s) return why;
         // Demands a volume of exactly 0, whereas "volume 0" also accepts up to 0.001. Whether the
         // source is playing makes no difference here.
         return s->volume() == 0 ? "" : "expected " + who + " silent, volume is " + Number(s->volume());
     }},
    {"volume", true, [](std::string_view v) { return CheckNumber("a volume", v, 0, 1); },
     [](vx::GameObject& obj, const std::string& who, const std::string& want) -> std::string {
         std::string why;
         auto* s = Need<vx::AudioSource>(obj, who, "audio source", why);
         if (!s) return why;
         // Near enough counts: for a wanted 0.5 a volume of 0.4995 passes and 0.498 fails.
         if (std::fabs(s->volume() - NumberOf(want)) > 0.001)
             return "expected " + who + " volume " + want + ", found " + Number(s->volume());
         return "";
     }},
};

// Returns a pointer into the static table, or null for an unknown name. Names are compared
// exactly, including their case.
const Check* FindCheck(std::string_view name) {
    for (const Check& c : kChecks)
        if (c.name == name) return &c;
    return nullptr;
}

std::string CheckList() {
    std::string out;
    for (const Check& c : kChecks) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// ---- verbs ----

struct Verb {
    std::string_view name;
    // ParseLine tests the argument count against these before it calls `check`, so check and run
    // may index the first minArgs arguments freely. An argument beyond those has to be asked for
    // by size, as dump and expect do.
    int minArgs, maxArgs;
    std::string_view usage;  // shown with a wrong number of words
    // Such a verb gets exactly one argument, which may be empty, so its limits are 1 and 1 and its
    // check must deal with the empty text.
    bool restOfLine;         // the argument is the rest of the line (type)
    ArgCheck check;          // at reading; null when the count is all there is to check
    Action run;              // "" when done; otherwise the failure
};

// Hands an input event to the engine, or to the window as a phone would send it; the next frame takes it.
std::string Send(Runner& r, vx::InputEvent e) {
    std::string why;
    // Only the touch path can report a failure. No frame runs here, so a caller can queue several
    // events for the same frame, as tap and keydown do.
    if (!r.touch)
        r.engine().Post(std::move(e));
    else if (!r.host.SendAsTouch(e, why))
        return why;
    return "";
}

// The application's own events (pause, resume, quit) reach the engine directly in either input.
std::string PostApp(Runner& r, vx::AppEvent::Kind kind) {
    r.engine().Post(vx::AppEvent{kind});
    // Runs the frame that takes the event, so its effect is there before the next command starts.
    r.host.Step();
    return "";
}

// Sends the event and runs the one frame that takes it. When sending fails no frame runs, so the
// failure is reported at the moment it happened.
std::string Post(Runner& r, vx::InputEvent e) {
    if (std::string why = Send(r, std::move(e)); !why.empty()) return why;
    r.host.Step();
    return "";
}

// Both ParseLine and RunScript find a command through this table, so a new verb needs a row here
// and nothing else. Usage strings are shown when the argument count is wrong and must be kept in
// step with the limits beside them.
const Verb kVerbs[] = {
    {"tap", 1, 1, "tap NAME|PATH", false, nullptr,
     [](Runner& r, const ScriptCommand& c) {
         vx::Vec2 at;
         std::string why;
         if (!AimAt(r.engine(), c.args[0], at, why)) return why;
         // The press is only sent, and the release is sent with the step. Both wait for the same
         // frame, so a tap costs one frame.
         if (why = Send(r, vx::PointerEvent{vx::PointerEvent::Down, at}); !why.empty()) return why;
         return Post(r, vx::PointerEvent{vx::PointerEvent::Up, at});
     }},
    {"hold", 2, 2, "hold NAME|PATH SECONDS", false,
     [](const ScriptCommand& c) { return CheckNumber("the time held", c.args[1], 0, kMaxSeconds); },
     [](Runner& r, const ScriptCommand& c) {
         vx::Vec2 at;
         std::string why;
         if (!AimAt(r.engine(), c.args[0], at, why)) return why;
         if (why = Post(r, vx::PointerEvent{vx::PointerEvent::Down, at}); !why.empty()) return why;
         // The press has already had a frame of its own and the release gets another, so "hold
         // Play 0.5" runs 1 + 30 + 1 = 32 steps.
         r.Frames(std::lround(NumberOf(c.args[1]) * kFrameRate));
         // After a quit no release is sent, since no further frame should run. The command still
         // counts as done; the next one, if there is one, reports the quit.
         return r.engine().quit() ? std::string() : Post(r, vx::PointerEvent{vx::PointerEvent::Up, at});
     }},
    {"drag", 3, 3, "drag NAME|PATH DX DY", false,
     [](const ScriptCommand& c) {
         std::string why = CheckNumber("DX", c.args[1], -kMaxDrag, kMaxDrag);
         return why.empty() ? CheckNumber("DY", c.args[2], -kMaxDrag, kMaxDrag) : why;
     },
     [](Runner& r, const ScriptCommand& c) {
         vx::Vec2 from;
         std::string why;
         if (!AimAt(r.engine(), c.args[0], from, why)) return why;
         const vx::Vec2 by{static_cast<float>(NumberOf(c.args[1])), static_cast<float>(NumberOf(c.args[2]))};
         if (why = Post(r, vx::PointerEvent{vx::PointerEvent::Down, from}); !why.empty()) return why;
         vx::Vec2 at = from;
         for (int i = 1; i <= kDragFrames && !r.engine().quit(); ++i) {
             // Each position is worked out from the start instead of adding up small steps, so
             // rounding does not pile up and t is exactly 1 at the last move. From x = 100 with DX
             // = 50 the moves go to 105, 110 and so on to 150. With press and release the drag
             // takes 12 frames.
             const float t = static_cast<float>(i) / kDragFrames;
             at = {from.x + by.x * t, from.y + by.y * t};
             if (why = Post(r, vx::PointerEvent{vx::PointerEvent::Move, at}); !why.empty()) return why;
         }
         return r.engine().quit() ? std::string() : Post(r, vx::PointerEvent{vx::PointerEvent::Up, at});
     }},
    {"type", 1, 1, "type TEXT", true,
     [](const ScriptCommand& c) {
         return c.args[0].empty() ? std::string("type needs the text to type") : "";
     },
     [](Runner& r, const ScriptCommand& c) { return Post(r, vx::TextEvent{c.args[0]}); }},
    {"key", 1, 1, "key NAME", false, CheckKey,
     [](Runner& r, const ScriptCommand& c) {
         // A press alone, without the hold events that keydown and keyup send. The name is put
         // into the window's spelling first, so "esc" is posted as "Escape".
         return Post(r, vx::KeyEvent{std::string(CanonicalKey(c.args[0]))});
     }},
    {"keydown", 1, 1, "keydown NAME", false, CheckKey,
     [](Runner& r, const ScriptCommand& c) {
         // As the window sends it: the press, and the start of holding the key down.
         const std::string key(CanonicalKey(c.args[0]));
         // Both events reach the same frame. The end of the hold is not sent here: the script has
         // to give keyup for it, and can run frames in between.
         if (std::string why = Send(r, vx::KeyEvent{key}); !why.empty()) return why;
         return Post(r, vx::KeyEvent{key, vx::KeyEvent::HoldStart});
     }},
    {"keyup", 1, 1, "keyup NAME", false, CheckKey,
     [](Runner& r, const ScriptCommand& c) {
         return Post(r, vx::KeyEvent{std::string(CanonicalKey(c.args[0])), vx::KeyEvent::HoldEnd});
     }},
    {"wait", 1, 1, "wait SECONDS", false,
     [](const ScriptCommand& c) { return CheckNumber("the time to wait", c.args[0], 0, kMaxSeconds); },
     [](Runner& r, const ScriptCommand& c) {
         r.Frames(std::lround(NumberOf(c.args[0]) * kFrameRate));
         return std::string();
     }},
    {"measure", 0, 0, "measure", false, nullptr,
     [](Runner& r, const ScriptCommand&) {
         r.host.RestartFrameStats();
         return std::string();
     }},
    {"gpu-reset", 1, 1, "gpu-reset targets|device", false,
     [](const ScriptCommand& c) {
         return c.args[0] == "targets" || c.args[0] == "device"
                    ? std::string()
                    : std::string("gpu-reset takes targets or device");
     },
     [](Runner& r, const ScriptCommand& c) {
         std::string why;
         // The flag is true for "device" and false for "targets"; the check has refused other
         // words. The command runs no frame of its own.
         if (!r.host.ResetRenderer(c.args[0] == "device", why)) return why;
         return std::string();
     }},
    {"input", 1, 1, "input touch|direct", false,
     [](const ScriptCommand& c) {
         return c.args[0] == "touch" || c.args[0] == "direct" ? std::string()
                                                              : std::string("input takes touch or direct");
     },
     [](Runner& r, const ScriptCommand& c) {
         // Stays in force for the commands that follow, until the next "input". Pause, resume,
         // quit and lifecycle do not consult it.
         r.touch = c.args[0] == "touch";
         return std::string();
     }},
    {"keyboard", 1, 1, "keyboard PIXELS", false,
     [](const ScriptCommand& c) { return CheckNumber("the keyboard's height", c.args[0], 0, kMaxKeyboard); },
     [](Runner& r, const ScriptCommand& c) {
         std::string why;
         // The fraction is cut off, not rounded: "keyboard 300.9" asks for 300 pixels. A frame
         // follows only when the host accepted the height.
         if (!r.host.SimulateKeyboard(static_cast<int>(NumberOf(c.args[0])), why)) return why;
         r.host.Step();
         return std::string();
     }},
    {"pause", 0, 0, "pause", false, nullptr,
     [](Runner& r, const ScriptCommand&) { return PostApp(r, vx::AppEvent::Pause); }},
    {"resume", 0, 0, "resume", false, nullptr,
     [](Runner& r, const ScriptCommand&) { return PostApp(r, vx::AppEvent::Resume); }},
    {"lifecycle", 1, 1, "lifecycle background|foreground|terminate|lowmemory", false,
     [](const ScriptCommand& c) {
         const std::string& e = c.args[0];
         // The word is handed to the host's LifeCycle unchanged, so this list and the words the
         // host understands have to be kept equal.
         return e == "background" || e == "foreground" || e == "terminate" || e == "lowmemory"
                    ? std::string()
                    : "unknown life-cycle event " + Quote(e) +
                          " (background, foreground, terminate, lowmemory)";
     },
     [](Runner& r, const ScriptCommand& c) { return r.host.LifeCycle(c.args[0]); }},
    {"quit", 0, 0, "quit", false, nullptr,
     [](Runner& r, const ScriptCommand&) { return PostApp(r, vx::AppEvent::Quit); }},
    {"dump", 0, 1, "dump [FILE]", false, nullptr,
     [](Runner& r, const ScriptCommand& c) {
         // The text is complete before a file is touched, so the dump shows the scene between two
         // frames.
         const std::string json = DumpText(r.engine().scene());
         if (c.args.empty()) {
             std::fwrite(json.data(), 1, json.size(), stdout);
             std::fputc('\n', stdout);
             // Pushed out at once, so a program reading the output gets the dump while the script
             // is still running.
             std::fflush(stdout);
             return std::string();
         }
         return WriteWhole(c.args[0], "dump", [&](const std::filesystem::path& temp, std::string& why) {
             std::ofstream f(temp, std::ios::binary);
             f << json << '\n';
             // The stream may hold the last bytes back until it is closed, and a full disk can
             // show up only then. Closing before the test lets such a failure stop the rename.
             f.close();
             if (!f) why = std::strerror(errno);
             return static_cast<bool>(f);
         });
     }},
    {"screenshot", 1, 1, "screenshot FILE.png", false, nullptr,
     [](Runner& r, const ScriptCommand& c) {
         // The host is given the temporary path, which ends in ".tmp-" and the process id and not
         // in ".png", so it cannot pick the picture format by the file's extension.
         return WriteWhole(c.args[0], "screenshot", [&](const std::filesystem::path& temp, std::string& why) {
             return r.host.Screenshot(temp, why);
         });
     }},
    {"expect", 2, 3, "expect NAME CHECK [VALUE]", false,
     [](const ScriptCommand& c) -> std::string {
         const Check* check = FindCheck(c.args[1]);
         if (!check) return "cannot check " + Quote(c.args[1]) + " (checks: " + CheckList() + ")";
         const bool hasValue = c.args.size() == 3;
         // Two or three words both pass the count, so the match with the check is made here:
         // "expect Title text" lacks its value, and "expect Title active yes" has one too many.
         if (hasValue != check->takesValue)
             return "expect NAME " + std::string(check->name) +
                    (check->takesValue ? " takes one value" : " takes no value");
         return hasValue && check->checkValue ? check->checkValue(c.args[2]) : "";
     },
     [](Runner& r, const ScriptCommand& c) {
         // The object is looked up when the command runs, not when the script is read, because the
         // scene changes as the game goes on.
         vx::GameObject* obj = r.engine().scene().Find(c.args[0]);
         if (!obj) return "no object " + Quote(c.args[0]);
         // FindCheck cannot return null for a command from ParseScript, as the check above has
         // refused unknown names; the result is used without a test for that reason.
         return FindCheck(c.args[1])->test(*obj, c.args[0], c.args.size() == 3 ? c.args[2] : std::string());
     }},
};

const Verb* FindVerb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (v.name == name) return &v;
    return nullptr;
}

// ---- reading ----

bool IsBlank(char c) {
    // A carriage return is not a blank: ParseScript strips one at the end of a line, and
    // CheckCharacters refuses one elsewhere.
    return c == ' ' || c == '\t';
}

// Splits words; "quoted text" is one word with \" and \\ escapes; a word starting with '#' ends the line.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // Only a '#' at the start of a word begins a comment; "a#b" is an ordinary word. A tint
        // must therefore be quoted: without quotes, #FF0000 after "expect Box tint" would be
        // dropped as a comment and the command would lack its value.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // Just two escapes exist, and others such as \n are refused instead of being
                    // taken literally. A backslash as the last character of the line is caught by
                    // the length test, before line[i] could be read past the end.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        why = "in a quoted text a backslash is written \\\\ and a quote \\\"";
                        return false;
                    }
                    c = line[i++];
                }
                word += c;
            }
            if (!closed) {
                why = "a quoted text is not closed";
                return false;
            }
            // Refuses "a"b, which could be meant as one word or two. A comment directly after the
            // closing quote needs a blank before it as well.
            if (i < line.size() && !IsBlank(line[i])) {
                why = "a quoted text must end its word (a space after the closing quote)";
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    why = "a quote inside a word (quote the whole word)";
                    return false;
                }
                // Outside quotes a backslash has no special meaning and is kept as it stands.
                word += line[i++];
            }
        }
        // Reached for "" too, so an empty quoted text counts as an argument. After an error the
        // words found so far remain in `words`, and the callers drop them.
        words.push_back(std::move(word));
    }
    return true;
}

// The text of `type`: one quoted text (a comment may follow), or the rest of the line as it stands,
// without the blanks at its end.
bool RestOfLine(std::string_view rest, std::vector<std::string>& args, std::string& why) {
    size_t b = 0;
    while (b < rest.size() && IsBlank(rest[b])) ++b;
    rest.remove_prefix(b);
    // A leading quote switches to the ordinary word rules, escapes and comments included: "a # b"
    // in quotes followed by # note types a # b. Without the quotes a '#' is part of the text, so a
    // comment after it would be typed as well.
    if (!rest.empty() && rest.front() == '"') {
        std::vector<std::string> words;
        if (!SplitWords(rest, words, why)) return false;
        // Catches a second word after the closing quote, which would otherwise be lost without
        // notice.
        if (words.size() != 1) {
            why = "type takes one quoted text";
            return false;
        }
        args = std::move(words);
        return true;
    }
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    // Gives one argument even when nothing is left on the line. The count is then right, and the
    // verb's own check can say that the text is missing.
    args = {std::string(rest)};
    return true;
}

// "" when the line holds nothing a script may not: text that is not UTF-8, or control characters.
std::string CheckCharacters(std::string_view line) {
    if (!vx::utf8::IsValid(line)) return "the line is not UTF-8 text";
    for (char c : line) {
        // Where char is signed, the bytes of non-ASCII characters are negative and would all look
        // smaller than 0x20. The conversion keeps them at 0x80 and above, so such text passes.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            return std::string("a control character (") + buf + ") in the line";
        }
    }
    return "";
}

// Adds at most one command to `out`, and none for a blank line, a comment or an error. The message
// carries no line number; ParseScript puts that in front.
std::string ParseLine(std::string_view line, int number, std::vector<ScriptCommand>& out) {
    if (std::string why = CheckCharacters(line); !why.empty()) return why;
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    // Comes after the character check, so a comment must be valid text too.
    if (start >= line.size() || line[start] == '#') return "";
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    ScriptCommand cmd;
    cmd.line = number;
    cmd.verb = std::string(line.substr(start, end - start));
    const Verb* verb = FindVerb(cmd.verb);
    if (!verb) return "unknown command " + Quote(cmd.verb);
    // Blank lines and comments have returned by now, so they may still follow a quit; only another
    // command is refused.
    if (!out.empty() && out.back().verb == "quit") return "nothing can run after quit";
    std::string why;
    const std::string_view rest = line.substr(end);
    // For the line tap "Play Button" the verb ends at index 3, and the rest, with its leading
    // blank, becomes the single argument Play Button.
    if (!(verb->restOfLine ? RestOfLine(rest, cmd.args, why) : SplitWords(rest, cmd.args, why))) return why;
    const int n = static_cast<int>(cmd.args.size());
    if (n < verb->minArgs || n > verb->maxArgs) return "write it " + std::string(verb->usage);
    // Called last, when the number of arguments is known to be right, because the checks index
    // args without testing its size.
    if (verb->check)
        if (std::string bad = verb->check(cmd); !bad.empty()) return bad;
    out.push_back(std::move(cmd));
    return "";
}

}  // namespace

bool ReadScriptFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    const std::string shown = Quote(file.string());
    // Opened without waiting (a pipe would block), then looked at through the open descriptor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the script " + shown + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A folder can be opened for reading as well, so it is turned away here along with pipes and
    // devices. A failed fstat gives the same message.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the script " + shown + " is not a file";
        return false;
    }
    // A file of exactly the limit is accepted. The size is made unsigned to compare cleanly with
    // the limit, and the shift by 20 in the message turns bytes into MiB.
    if (static_cast<unsigned long long>(st.st_size) > kMaxScriptBytes) {
        ::close(fd);
        error = "the script " + shown + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                " MiB: it cannot be a script";
        return false;
    }
    // The caller's text is left alone when the file is refused before this point. If reading fails
    // later, it holds the part read so far and must not be used.
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before it delivers data; that is no failure, and the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The message is made before the close, because close may change errno.
            error = "cannot read the script " + shown + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(buf, static_cast<size_t>(got));
        if (text.size() > kMaxScriptBytes) {  // it grew while being read
            ::close(fd);
            error =
                "the script " + shown + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Some editors put this mark at the start of a UTF-8 file. Left in place, it would become part
    // of the first verb, which would then be unknown.
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        ++number;
        size_t eol = text.find('\n');
        // The last line may lack its newline: eol is then npos, substr takes what is left, and the
        // next statement empties the text so that the loop ends.
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Lets a script with Windows line ends through; a carriage return that stayed would be
        // refused as a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::string why = ParseLine(line, number, out); !why.empty()) {
            error = "script line " + std::to_string(number) + ": " + why;
            // The caller gets the whole script or nothing, so the good lines before an error
            // cannot be run by mistake.
            out.clear();
            return false;
        }
    }
    return true;
}

namespace {

// A script runs faster than a player taps: before each command the script waits until the store's
// writer has taken what the game wrote (a step that waits for the disk can then take place at once), so a
// script plays the same on a slow disk as on a fast one. No frame runs during the wait, so the frames a
// script counts never depend on the disk's speed. Gives up waiting after a few seconds.
void LetTheStoreCatchUp() {
    if (vx::KeyValueStore* store = vx::Svc().store) store->WaitSettled(10000);
}

}  // namespace

ScriptResult RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host) {
    ScriptResult result;
    Runner runner{host};
    for (const ScriptCommand& c : commands) {
        std::string why;
        LetTheStoreCatchUp();
        // Asked before each command, so a quit as the last step is a success, while a game that
        // ended earlier, say after a tap on its exit button, makes the next command fail.
        if (host.engine().quit()) {
            why = "the game has already quit";
        } else if (const Verb* verb = FindVerb(c.verb)) {
            why = verb->run(runner, c);
        } else {
            why = "unknown command " + Quote(c.verb);  // not from ParseScript
        }
        // Recorded before the failure is looked at, so the result tells whether the game has quit
        // in both outcomes.
        result.quit = host.engine().quit();
        if (!why.empty()) {
            result.ok = false;
            result.message = "script line " + std::to_string(c.line) + " (" + c.verb + "): " + why;
            return result;
        }
    }
    return result;
}

}  // namespace vxapp
