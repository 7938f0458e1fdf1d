/*
 * Runs automation scripts in two stages. ParseScript turns the text into commands and refuses
 * unknown verbs before anything is executed; RunScript then carries them out in order against a
 * host. Input commands post an event to the engine and step one frame so that it is handled before
 * the next command, while dump, expect and screenshot look at the scene without calling Step. The
 * first failure ends the run with a message that carries the script line.
 */
#include "app/lib/Script.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/lib/Dump.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace vxapp {

namespace {

// The verbs ParseScript lets through. RunScript has a branch for each and silently passes over any
// other, so a new verb has to be added in both places.
const std::set<std::string> kVerbs{"tap",    "type", "key",  "wait",   "pause",
                                   "resume", "quit", "dump", "expect", "screenshot"};

// Splits a line into words; "quoted text" is one word with \" and \\ escapes.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // A quote opens a quoted word only at the word's start: ab"c is one plain word with the quote
    // in it. A closing quote ends the word at once, so "a"b gives the two words a and b.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // Reached for "" as well, which gives an empty word; this lets expect check for an empty
        // text.
        words.push_back(std::move(word));
    }
    return true;
}

// For messages only: quotes inside s are not escaped.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Key names as the window reports them, whatever case the script uses ("space", "enter", "esc").
std::string CanonicalKey(std::string key) {
    // Lowers ASCII letters only, for the comparison. A name not listed below is returned with the
    // case the script used.
    std::string lower;
    for (char c : key) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "space") return "Space";
    if (lower == "return" || lower == "enter") return "Return";
    if (lower == "escape" || lower == "esc" || lower == "back") return "Escape";
    if (lower == "backspace") return "Backspace";
    if (lower == "f11") return "F11";
    return key;
}

}  // namespace

// Appends to out without clearing it, and on failure leaves the commands of the earlier lines
// there. Blank and comment lines are counted too, so the numbers match the script as an editor
// shows it.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::vector<std::string> words;
        std::string why;
        if (!SplitWords(line, words, why)) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = number;
        cmd.verb = words[0];
        cmd.args.assign(words.begin() + 1, words.end());
        if (!kVerbs.count(cmd.verb)) {
            error = "script line " + std::to_string(number) + ": unknown command " + Quote(cmd.verb);
            return false;
        }
        // The verb is "type": the rest of the line is the text, spaces included.
        if (cmd.verb == "type") {
            // Taken from the raw line because splitting loses the spacing: for "type big  red" the
            // words are big and red, while the 4 letters of the verb are cut off here, then the
            // blanks before the text, leaving "big  red" with both spaces. Trailing blanks stay as
            // well.
            std::string rest = line.substr(start + 4);
            size_t b = rest.find_first_not_of(" \t");
            rest = b == std::string::npos ? "" : rest.substr(b);
            // A text in quotes uses the word SplitWords already made, with the quotes removed and
            // the escapes resolved.
            if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
                rest = cmd.args.empty() ? "" : cmd.args[0];
            cmd.args = {rest};
        }
        out.push_back(std::move(cmd));
    }
    return true;
}

ScriptResult RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host) {
    ScriptResult result;
    // Fills in the shared result and returns a copy, so a branch can fail with a single return
    // statement.
    auto fail = [&](const ScriptCommand& c, const std::string& why) {
        result.ok = false;
        result.message = "script line " + std::to_string(c.line) + " (" + c.verb + "): " + why;
        return result;
    };
    for (const ScriptCommand& c : commands) {
        vx::Engine& engine = host.engine();
        // The engine can quit during an earlier command. The remaining ones are then skipped and
        // the result stays ok, with quit still false because no quit command ran.
        if (engine.quit()) break;
        const auto& a = c.args;
        // Looked up afresh for each command, so no object pointer is held across a Step that may
        // change the scene.
        auto find = [&](const std::string& name) -> vx::GameObject* { return engine.scene().Find(name); };

        if (c.verb == "tap") {
            if (a.size() != 1) return fail(c, "tap takes one object name or path");
            vx::GameObject* obj = find(a[0]);
            if (!obj) return fail(c, "no object " + Quote(a[0]));
            // An object can be switched on itself and still be refused here because a parent is
            // off.
            if (!obj->activeInHierarchy()) return fail(c, Quote(a[0]) + " is not shown");
            vx::Vec2 at = obj->rect().canvasBounds.Center();
            // Down and Up are posted at the same point before the single Step, so both are queued
            // for one frame.
            engine.Post(vx::PointerEvent{vx::PointerEvent::Down, at});
            engine.Post(vx::PointerEvent{vx::PointerEvent::Up, at});
            host.Step();
        } else if (c.verb == "type") {
            engine.Post(vx::TextEvent{a.empty() ? "" : a[0]});
            host.Step();
        } else if (c.verb == "key") {
            if (a.size() != 1) return fail(c, "key takes one key name");
            engine.Post(vx::KeyEvent{CanonicalKey(a[0])});
            host.Step();
        } else if (c.verb == "wait") {
            double seconds = -1;
            if (a.size() == 1) {
                // stod throws on text that is no number and stops early on "2s". Both cases end as
                // -1 and are refused by the range check below.
                try {
                    size_t used = 0;
                    seconds = std::stod(a[0], &used);
                    if (used != a[0].size()) seconds = -1;
                } catch (...) {
                    seconds = -1;
                }
            }
            // Written as a negated comparison so that NaN, which stod accepts, is refused too;
            // infinity fails the upper limit.
            if (!(seconds >= 0) || seconds > 86400) return fail(c, "wait takes a number of seconds");
            // Rounded to the nearest frame: 0.5 gives 30 frames, while 0.008 gives 0.48 and so
            // none. The loop also ends early once the engine quits.
            long frames = std::lround(seconds * 60.0);
            for (long i = 0; i < frames && !engine.quit(); ++i) host.Step();
        } else if (c.verb == "pause" || c.verb == "resume") {
            engine.Post(vx::AppEvent{c.verb == "pause" ? vx::AppEvent::Pause : vx::AppEvent::Resume});
            host.Step();
        } else if (c.verb == "quit") {
            engine.Post(vx::AppEvent{vx::AppEvent::Quit});
            host.Step();
            // Set only here, which lets the caller tell a scripted quit from one that came from
            // elsewhere.
            result.quit = true;
            break;
        } else if (c.verb == "dump") {
            std::string json = DumpScene(engine.scene()).dump(2);
            if (a.empty()) {
                std::fwrite(json.data(), 1, json.size(), stdout);
                std::fputc('\n', stdout);
            } else {
                std::ofstream f(a[0], std::ios::binary);
                f << json << '\n';
                // A file that could not be opened fails the writes too, so this one check covers
                // both. Missing folders are not created.
                if (!f) return fail(c, "cannot write " + Quote(a[0]));
            }
        } else if (c.verb == "screenshot") {
            if (a.size() != 1) return fail(c, "screenshot takes a file name");
            std::string why;
            if (!host.Screenshot(a[0], why)) return fail(c, why);
        } else if (c.verb == "expect") {
            if (a.size() < 2) return fail(c, "expect takes an object and what to check");
            vx::GameObject* obj = find(a[0]);
            if (!obj) return fail(c, "no object " + Quote(a[0]));
            const std::string& what = a[1];
            if (what == "text" || what == "sprite") {
                if (a.size() != 3) return fail(c, "expect NAME " + what + " \"...\"");
                if (what == "text") {
                    auto* t = obj->Get<vx::Text>();
                    // Falls back to a text among the children, so a button can be named directly
                    // to check its label.
                    if (!t) t = obj->GetInChildren<vx::Text>();
                    if (!t) return fail(c, Quote(a[0]) + " has no text");
                    if (t->text != a[2])
                        return fail(
                            c, "expected " + a[0] + " text " + Quote(a[2]) + ", found " + Quote(t->text));
                } else {
                    auto* img = obj->Get<vx::Image>();
                    if (!img) return fail(c, Quote(a[0]) + " has no image");
                    if (img->sprite != a[2])
                        return fail(c, "expected " + a[0] + " sprite " + Quote(a[2]) + ", found " +
                                           Quote(img->sprite));
                }
            } else if (what == "active" || what == "inactive") {
                bool want = what == "active";
                if (obj->activeInHierarchy() != want)
                    return fail(
                        c, "expected " + a[0] + " " + what + ", found " + (want ? "inactive" : "active"));
            } else if (what == "playing" || what == "paused" || what == "silent" || what == "volume") {
                auto* s = obj->Get<vx::AudioSource>();
                if (!s) return fail(c, Quote(a[0]) + " is not an audio source");
                if (what == "playing" && !s->isPlaying()) return fail(c, "expected " + a[0] + " playing");
                if (what == "paused" && !s->isPaused()) return fail(c, "expected " + a[0] + " paused");
                if (what == "silent" && s->volume() != 0)
                    return fail(c, "expected " + a[0] + " silent, volume is " + std::to_string(s->volume()));
                if (what == "volume") {
                    double want = -1;
                    try {
                        want = a.size() == 3 ? std::stod(a[2]) : -1;
                    } catch (...) {
                        want = -1;
                    }
                    if (want < 0) return fail(c, "expect NAME volume N");
                    // A tolerance is needed because a decimal such as 0.7 has no exact binary
                    // form.
                    if (std::fabs(s->volume() - want) > 0.001)
                        return fail(c, "expected " + a[0] + " volume " + a[2] + ", found " +
                                           std::to_string(s->volume()));
                }
            } else {
                return fail(c, "cannot check " + Quote(what));
            }
        }
    }
    return result;
}

}  // namespace vxapp
