#pragma once
// The automation script: one command a line, '#' starts a comment.
//   tap NAME|PATH            a tap at the centre of the object's on-screen rectangle, through normal input
//   type TEXT                text into the focused field
//   key NAME                 a key press (Escape, Return, Space, ...)
//   wait SECONDS             advance the clock frame by frame (1/60 s a frame)
//   pause | resume           the application is paused or resumed
//   quit                     the quit steps run and the run ends
//   dump [FILE]              the scene as JSON (to stdout without FILE)
//   expect NAME text "..."   the object's text must be exactly this
//   expect NAME active | inactive
//   expect NAME sprite "..." the object's image must show this sprite
//   expect NAME playing | paused | silent    an audio source's state (silent: volume 0)
//   expect NAME volume N     an audio source's volume (within 0.001)
//   screenshot FILE.png      (window or offscreen only)
// A failed expect or an unknown command stops the run with exit code 1 and names the script line.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vx {
class Engine;
class GameObject;
}  // namespace vx

namespace vxapp {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // quoted arguments unquoted (\" and \\ escapes)
};

// Splits a script into commands; false with a message naming the line for a malformed line or an
// unknown command.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// What the script runs against.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual vx::Engine& engine() = 0;
    virtual void Step() = 0;  // one frame of 1/60 s (rendered where there is a renderer)
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

struct ScriptResult {
    bool ok = true;
    bool quit = false;    // the script ran `quit`
    std::string message;  // the failure, naming the line
};

// File names in dump and screenshot are taken relative to the current folder.
ScriptResult RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host);

}  // namespace vxapp
