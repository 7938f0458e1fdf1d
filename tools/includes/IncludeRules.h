#pragma once
// The include rules of the source tree, read from their table (tools/includes/rules.txt), and the
// check of one source file's includes against them. The build runs the check on every file the rules
// speak of before it compiles anything (vx_includecheck), so an include that runs against a rule fails
// the build with a line naming the file, the include and the rule.
//
// The table, one rule a line ('#' starts a comment; folders are paths from the repository's root):
//   layer FOLDER             the next layer up: a file in a layer includes, of the layers' folders and of
//                            the folders beside them, only its own layer and the layers listed before it
//   only FOLDER... : TO...   a file in one of the first folders includes quoted headers only from TO...
//   never FOLDER... : TO...  a file in one of the first folders never includes a header from TO...
//   order FOLDER...          folders from the bottom up: a file in one of them includes, of them, only
//                            its own and those listed before it (so their includes form no circle)
// Only quoted includes ("core/Wiring.h") are project headers; <...> includes are not looked at, nor
// includes inside comments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IncludeRules {
public:
    // Reads the table; each fault is one line in `errors` ("rules.txt:7: ..."), and then there are no
    // rules. `tableName` names the table in those lines and in the check's.
    static std::optional<IncludeRules> Parse(std::string_view text, const std::string& tableName,
                                             std::vector<std::string>& errors);

    // Every folder a rule names (to check that each exists), and the folders whose files are checked.
    std::vector<std::string> NamedFolders() const;
    std::vector<std::string> CheckedFolders() const;

    // One line for each include of `text` that breaks a rule, and for a file that sits beside the
    // layers in none of them. `path` is the file's path from the root, with '/' between folders.
    std::vector<std::string> Check(const std::string& path, std::string_view text) const;

    // The quoted includes of a source text with their line numbers, comments and literals skipped.
    struct Include {
        std::string header;
        int line = 0;
        bool operator==(const Include&) const = default;
    };
    static std::vector<Include> QuotedIncludes(std::string_view text);

private:
    struct Limit {
        bool only = false;  // only (else never)
        std::vector<std::string> from, to;
        int line = 0;
        std::string text;
    };
    struct Layer {
        std::string folder;
        int line = 0;
    };
    struct Order {
        std::vector<std::string> folders;  // from the bottom up
        int line = 0;
        std::string text;
    };
    std::string tableName_;
    std::vector<Layer> layers_;  // from the ground up
    std::vector<Limit> limits_;
    std::vector<Order> orders_;

    int LayerOf(const std::string& path) const;  // -1: in none
    bool BesideLayers(const std::string& path) const;
    std::string Where(int line) const;
};
