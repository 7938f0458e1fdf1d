#pragma once
// `vexabox simulate BOX [options]`: what a box does to a player's progress, simulated with the game's
// own roll, reveal and level-up code on the content of a content folder, headless (no window, no
// display, no sound). See docs/balancing.md for a designer's walk through it.
//
// Exit codes: 0 done; 1 the content has problems (their lines are printed) or the goal can never be
// reached; 2 a wrong command line, or content or a store file that cannot be read; 130 stopped by
// Ctrl-C, after printing what was computed until then.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class Simulate {
public:
    // `args` are the words after "simulate"; `programContent` is the content beside the program
    // (used when --content-dir is not given, and for the fonts of a PNG chart).
    static int Run(const std::vector<std::string>& args, const std::filesystem::path& programContent,
                   std::FILE* out, std::FILE* err);
    static const char* Usage();
};
