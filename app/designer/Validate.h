#pragma once
// `vexabox validate [--content-dir DIR|FILE.zip]`: checks a content folder or archive as the game does before
// it starts (ContentCheck) and prints each problem on one line, "FILE:ENTRY.FIELD: what is wrong" (the
// wording of core/ContentFields).
//
// Exit codes: 0 the content is valid; 1 it has problems; 2 it cannot be read (no such folder, or a
// file the game needs cannot be read at all), or a wrong command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class Validate {
public:
    // `args` are the words after "validate"; `programContent` is used without --content-dir.
    static int Run(const std::vector<std::string>& args, const std::filesystem::path& programContent,
                   std::FILE* out, std::FILE* err);
    static const char* Usage();
};
