#pragma once
// The designer tools, run as the program's first word: `vexabox validate ...` checks a content folder
// and `vexabox simulate BOX ...` simulates openings (Validate.h, Simulate.h); neither opens a window,
// touches the player's data folder or plays a sound. `vexabox export|import FILE` move the progress
// in and out of the data folder (app/host/ProgressCommand.h).
namespace vxapp {

// True when argv[1] names a tool, with `exitCode` set to what it returned; false for a game run.
bool RunToolCommand(int argc, const char* const* argv, int& exitCode);

}  // namespace vxapp
