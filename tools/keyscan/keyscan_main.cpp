// vx_keyscan OUTPUT.cpp SOURCE_ROOT FILE...: writes the list of translation keys the given sources pass
// to the game's lookups (see CodeKeyScanner.h) as a C++ source defining CodeKeys(), for the content
// check of `vexabox validate`. Run by the build; file names are written relative to SOURCE_ROOT.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/keyscan/CodeKeyScanner.h"

namespace {

std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vx_keyscan OUTPUT.cpp SOURCE_ROOT FILE...\n");
        return 2;
    }
    const std::filesystem::path root = argv[2];
    std::set<std::string> seen;
    std::string body;
    for (int i = 3; i < argc; ++i) {
        const std::filesystem::path file = argv[i];
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vx_keyscan: cannot read %s\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = file.lexically_relative(root).generic_string();
        for (const CodeKeyScanner::Use& use : CodeKeyScanner::Scan(text.str(), name)) {
            if (!seen.insert(use.key).second) continue;  // the first use names the key
            body += "        {" + Literal(use.key) + ", " +
                    Literal(use.file + ":" + std::to_string(use.line)) + "},\n";
        }
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out.parent_path());
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << "// Written by the build (tools/keyscan) from the game's sources: the translation keys its code\n"
         "// passes to the lookups. Not to be edited.\n"
         "#include \"app/host/CodeKeys.h\"\n\n"
         "const std::vector<CodeKey>& CodeKeys() {\n"
         "    static const std::vector<CodeKey> keys = {\n"
      << body << "    };\n    return keys;\n}\n";
    return o.flush() ? 0 : 1;
}
