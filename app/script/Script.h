#pragma once
// The automation script: one command a line. A word that starts with '#' outside quotes starts a
// comment to the end of the line; "quoted text" is one word (\" and \\ inside it).
//   tap NAME|PATH            a tap at the centre of the object, through normal input
//   hold NAME|PATH SECONDS   a finger pressed on the object for SECONDS, then lifted (ends as a tap)
//   drag NAME|PATH DX DY     a finger pressed on the object and moved DX, DY canvas units in 10 frames
//   type TEXT                text into the focused field (the rest of the line, or one quoted text)
//   key NAME                 a key press: Escape, Return, Space, Backspace, Delete, Left, Right, Home,
//                            End, F11 (a press only: the key is not held)
//   keydown NAME | keyup NAME  a key pressed and held down, then let go (Space held fast-forwards)
//   wait SECONDS             the game runs for SECONDS (60 frames a second)
//   pause | resume           the application is paused or resumed
//   lifecycle EVENT          the system's life-cycle event, as a phone sends it: background (paused,
//                            the progress written, nothing drawn), foreground, terminate (the quit steps,
//                            waiting on nothing; nothing may follow it), lowmemory (caches let go of all
//                            but what the screen draws); window or offscreen only
//   input touch|direct       from here on, taps, holds, drags, typed text and `key Escape` reach the
//                            game as a phone's system sends them (touch: finger events with the mouse
//                            events SDL makes from them, the on-screen keyboard's text, the back key,
//                            through the window's event queue; any other key is refused, and so is
//                            text while no field has the focus), or are handed to the engine (direct,
//                            the default); touch is window or offscreen only
//   keyboard PIXELS          a simulated on-screen keyboard PIXELS high (output pixels; 0: none) covers
//                            the bottom of the window while a field has the focus: taps under it are
//                            refused and screenshots show it (window or offscreen only)
//   quit                     the quit steps run and the run ends (nothing may follow it)
//   dump [FILE]              the scene as JSON (to stdout without FILE)
//   screenshot FILE.png      (window or offscreen only)
//   expect NAME CHECK [VALUE], where CHECK is one of
//     text "..."  contains "..."  active  inactive  sprite "..."  tint "#RRGGBB[AA]"
//     enabled  disabled (a button)  interactive  noninteractive  value N (a slider)
//     playing  paused  silent  volume N (an audio source)
//
// Reading checks every line before anything runs: an unknown command or check, a wrong number of
// words, a number that is not one (or out of range), an unknown key, an unclosed quote, a control
// character or text that is not UTF-8 is a bad line, reported with its line number. A UTF-8 byte-order
// mark at the start is skipped. Running stops at the first failure (a failed expect, a tap that cannot
// reach its object, a screenshot not written, any line once the game has quit) with a message naming
// the line; a script ends when its last line has run. Messages show script text quoted, with control
// bytes escaped (QuoteForLog).
//
// In this header: ScriptCommand, ScriptHost, ScriptResult.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace vxapp {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // quoted words unquoted
};

// The largest script file read; anything larger is surely not a script.
inline constexpr std::size_t kMaxScriptBytes = 4u << 20;

// Reads a script file: false with a message when it is missing, not a regular file (a folder, a pipe,
// a device), larger than kMaxScriptBytes or unreadable.
bool ReadScriptFile(const std::filesystem::path& file, std::string& text, std::string& error);

// Checks and splits a whole script; false with a message naming the first bad line (and `out` empty).
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error);

// What the script runs against.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual vx::Engine& engine() = 0;
    virtual void Step() = 0;  // one frame of 1/60 s (rendered where there is a renderer)
    // Writes the current picture as PNG to `file`; false with a message when it cannot.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // The frame figures of --stats start again from here (the script's `measure`); nothing without them.
    virtual void RestartFrameStats() {}
    // Sends a life-cycle event as the system would ("background", "foreground", "terminate",
    // "lowmemory"); the failure, or "" when it was handled.
    virtual std::string LifeCycle(std::string_view event) {
        return "life-cycle event " + std::string(event) + ": needs --offscreen or a window";
    }
    // Delivers an input event as a phone's system would, through the window's own event queue (the
    // script's `input touch`); false with a message where there is none or a phone has no such input.
    virtual bool SendAsTouch(const vx::InputEvent& e, std::string& error) {
        (void)e;
        error = "touch input needs --offscreen or a window";
        return false;
    }
    // A simulated on-screen keyboard `pixels` high, shown while a field has the focus (0: none).
    virtual bool SimulateKeyboard(int pixels, std::string& error) {
        (void)pixels;
        error = "a simulated keyboard needs --offscreen or a window";
        return false;
    }
    // Sends the renderer the system's word that the GPU lost its textures (or its whole device, with
    // `device`); false with a message where there is no renderer.
    virtual bool ResetRenderer(bool device, std::string& error) {
        (void)device;
        error = "there is no renderer to reset (headless)";
        return false;
    }
};

struct ScriptResult {
    bool ok = true;
    bool quit = false;    // the game has quit (the script's `quit`, or the game's own quit steps)
    std::string message;  // the failure, naming the line
};

// Runs the commands in order. Files of dump and screenshot are relative to the current folder and
// are written whole or not at all (to a temporary file beside the target, then renamed over it).
ScriptResult RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host);

}  // namespace vxapp
