// vx_includecheck SOURCE_ROOT RULES: checks every .h and .cpp file under the folders the include rules
// speak of (see IncludeRules.h) and prints one line for each include that breaks a rule. Run by the
// build before anything is compiled; exits 1 when a rule is broken, 2 when the table or a file cannot
// be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/includes/IncludeRules.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vx_includecheck SOURCE_ROOT RULES\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path table = argv[2];
    // The table named from the root when it lies inside it, else as given.
    std::string tableName = table.lexically_relative(root).generic_string();
    if (tableName.empty() || tableName.starts_with("..")) tableName = table.generic_string();
    std::string text;
    if (!ReadFile(table, text)) {
        std::fprintf(stderr, "vx_includecheck: cannot read the include rules %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> faults;
    std::optional<IncludeRules> rules = IncludeRules::Parse(text, tableName, faults);
    if (rules)
        for (const std::string& folder : rules->NamedFolders())
            if (!fs::is_directory(root / folder))
                faults.push_back(tableName + ": the folder " + folder +
                                 " does not exist (renamed? change the rules)");
    if (!faults.empty()) {
        for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
        return 2;
    }

    std::vector<std::string> files;
    std::error_code ec;
    for (const std::string& folder : rules->CheckedFolders()) {
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& p = it->path();
            if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
            files.push_back(p.lexically_relative(root).generic_string());
        }
        if (ec) {
            std::fprintf(stderr, "vx_includecheck: cannot walk %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> broken;
    for (const std::string& file : files) {
        if (!ReadFile(root / file, text)) {
            std::fprintf(stderr, "vx_includecheck: cannot read %s\n", file.c_str());
            return 2;
        }
        for (std::string& line : rules->Check(file, text)) broken.push_back(std::move(line));
    }
    for (const std::string& line : broken) std::fprintf(stderr, "%s\n", line.c_str());
    if (!broken.empty()) {
        std::fprintf(stderr, "%zu include%s against the rules in %s\n", broken.size(),
                     broken.size() == 1 ? "" : "s", tableName.c_str());
        return 1;
    }
    return 0;
}
