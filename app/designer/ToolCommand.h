#pragma once
// The designer tools, run as the program's first word: `vexabox validate ...` checks a content folder
// and `vexabox simulate BOX ...` simulates openings (Validate.h, Simulate.h). Neither opens a window,
// touches the player's data folder or plays a sound.
namespace vxapp {

// True when argv[1] names a tool, with `exitCode` set to what it returned; false for a game run.
bool RunToolCommand(int argc, const char* const* argv, int& exitCode);

}  // namespace vxapp
