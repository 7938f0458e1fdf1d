/*
 * Turns a table of folder rules into layers, limits and orders, and holds the quoted includes of a
 * source text against them. Parse hands out an object only when the whole table was read without a
 * fault, and Check then works from that object without changing it. Check takes the includes from
 * QuotedIncludes and tries each against the three kinds of rule separately, so one include can
 * give several lines. Membership in a folder is a comparison of path texts; no file is opened
 * here, so paths and headers must be spelled from the same root with '/'. For layers and orders
 * the position in the list is the rank, which makes the sequence in the table part of the rule.
 */
#include "tools/includes/IncludeRules.h"

#include <algorithm>
#include <sstream>

namespace {

// The character after the prefix must be '/', so "src/corelib/a.h" is not in "src/core". The
// length test comes first to keep that index inside the path, and it also means that a folder is
// not inside itself, which CheckedFolders relies on.
bool InFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool InAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& f) { return InFolder(path, f); });
}

// "src/core" gives "src"; a folder at the root, such as "core", gives an empty string, which the
// callers test for.
std::string Parent(const std::string& folder) {
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Puts one blank between words, so a rule quoted in a message has neither its original spacing nor
// its trailing comment.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Splits at any white space, carriage returns included, so a table with Windows line ends reads
// the same.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The position of the folder of `folders` that holds `path`, or -1.
int PlaceIn(const std::vector<std::string>& folders, const std::string& path) {
    for (size_t i = 0; i < folders.size(); ++i)
        if (InFolder(path, folders[i])) return static_cast<int>(i);
    return -1;
}

// A folder as the rules write it: a relative path without a trailing slash, no "." or ".." parts.
bool PlainFolder(const std::string& f) {
    // The trailing slash needs its own test: getline yields no empty last part for "a/", while the
    // loop does catch the empty part in "a//b".
    if (f.empty() || f.front() == '/' || f.back() == '/') return false;
    std::istringstream parts(f);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace

std::optional<IncludeRules> IncludeRules::Parse(std::string_view text, const std::string& tableName,
                                                std::vector<std::string>& errors) {
    IncludeRules rules;
    // Set before the loop because Where reads it for each fault.
    rules.tableName_ = tableName;
    // The caller's list may already hold entries, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t faultsBefore = errors.size();
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string rule = line.substr(0, line.find('#'));
        std::vector<std::string> words = Words(rule);
        if (words.empty()) continue;
        auto fault = [&](const std::string& what) { errors.push_back(rules.Where(lineNo) + ": " + what); };
        // The ':' counts only as a word of its own. In "only a: b" it stays part of "a:", no
        // separator is found, and the line is refused below.
        std::vector<std::string> folders(words.begin() + 1, words.end());
        for (const std::string& f : folders)
            if (f != ":" && !PlainFolder(f)) fault("\"" + f + "\" is not a folder path from the root");
        if (words[0] == "layer") {
            if (folders.size() != 1) {
                fault("a layer line names one folder");
                continue;
            }
            for (const Layer& l : rules.layers_)
                if (l.folder == folders[0])
                    fault(folders[0] + " is already a layer (line " + std::to_string(l.line) + ")");
            // A duplicate is still stored, which does no harm: the fault already recorded makes
            // Parse return nothing, and reading on lets one run report the faults of later lines
            // too.
            rules.layers_.push_back({folders[0], lineNo});
        } else if (words[0] == "only" || words[0] == "never") {
            auto colon = std::find(folders.begin(), folders.end(), ":");
            if (colon == folders.end() || std::count(folders.begin(), folders.end(), ":") != 1) {
                fault("write " + words[0] + " FOLDER... : FOLDER...");
                continue;
            }
            // The first ':' splits the words: "never a b : c" gives from = {a, b} and to = {c}.
            Limit limit{words[0] == "only",
                        {folders.begin(), colon},
                        {colon + 1, folders.end()},
                        lineNo,
                        Joined(words)};
            if (limit.from.empty() || limit.to.empty()) {
                fault("both sides of ':' name at least one folder");
                continue;
            }
            rules.limits_.push_back(std::move(limit));
        } else if (words[0] == "order") {
            if (folders.size() < 2) {
                fault("an order line names at least two folders");
                continue;
            }
            // Searches only the folders before f, so "order a b a" gives one fault, at the second
            // "a".
            for (auto f = folders.begin(); f != folders.end(); ++f)
                if (std::find(folders.begin(), f, *f) != f) fault(*f + " stands twice in the order");
            rules.orders_.push_back({folders, lineNo, Joined(words)});
        } else {
            fault("unknown rule \"" + words[0] + "\" (layer, only, never or order)");
        }
    }
    if (rules.layers_.empty() && rules.limits_.empty() && rules.orders_.empty())
        errors.push_back(tableName + ": no rules");
    // A single fault discards all the rules, so no check runs on part of a table.
    if (errors.size() != faultsBefore) return std::nullopt;
    return rules;
}

std::string IncludeRules::Where(int line) const {
    return tableName_ + ":" + std::to_string(line);
}

std::vector<std::string> IncludeRules::NamedFolders() const {
    std::vector<std::string> out;
    for (const Layer& l : layers_) out.push_back(l.folder);
    for (const Limit& l : limits_) {
        out.insert(out.end(), l.from.begin(), l.from.end());
        out.insert(out.end(), l.to.begin(), l.to.end());
    }
    for (const Order& o : orders_) out.insert(out.end(), o.folders.begin(), o.folders.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> IncludeRules::CheckedFolders() const {
    std::vector<std::string> out;
    for (const Layer& l : layers_) {
        std::string parent = Parent(l.folder);
        // The parent is walked instead of the layer, so that files beside the layers, which Check
        // reports, are found too. Layers "src/core" and "src/ui" both give "src", which the steps
        // below reduce to one entry.
        out.push_back(parent.empty() ? l.folder : parent);
    }
    for (const Limit& l : limits_) out.insert(out.end(), l.from.begin(), l.from.end());
    for (const Order& o : orders_) out.insert(out.end(), o.folders.begin(), o.folders.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // A folder inside another one listed is walked with it.
    std::vector<std::string> outer;
    for (const std::string& f : out)
        if (!InAny(f, out)) outer.push_back(f);
    return outer;
}

// The first layer that holds the path wins, so of two nested layers the one listed earlier
// decides.
int IncludeRules::LayerOf(const std::string& path) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (InFolder(path, layers_[i].folder)) return static_cast<int>(i);
    return -1;
}

// Also true for a file inside a layer that has a parent folder, so "beside" in the strict sense
// needs LayerOf to give -1 as well. A layer at the root has no parent and adds nothing here.
bool IncludeRules::BesideLayers(const std::string& path) const {
    return std::any_of(layers_.begin(), layers_.end(), [&](const Layer& l) {
        std::string parent = Parent(l.folder);
        return !parent.empty() && InFolder(path, parent);
    });
}

std::vector<std::string> IncludeRules::Check(const std::string& path, std::string_view text) const {
    std::vector<std::string> out;
    const int layer = LayerOf(path);
    if (layer < 0 && BesideLayers(path))
        out.push_back(path +
                      ": include rule broken: the file is in no layer; give its folder a layer line in " +
                      tableName_);
    for (const Include& inc : QuotedIncludes(text)) {
        const std::string at =
            path + ":" + std::to_string(inc.line) + ": include rule broken: \"" + inc.header + "\"";
        // The layer test is needed besides BesideLayers because layers at the root have no parent
        // folder. Files that meet neither condition are not bound by the layer rules.
        if (layer >= 0 || BesideLayers(path)) {
            const int target = LayerOf(inc.header);
            // A header that is in no layer and not beside one passes: the layer rules say nothing
            // of other folders.
            if (target < 0 && BesideLayers(inc.header)) {
                out.push_back(at + " is in no layer (" + tableName_ + " gives its folder none)");
            } else if (layer >= 0 && target > layer) {
                out.push_back(at + " is in " + layers_[target].folder + ", a layer above " +
                              layers_[layer].folder + " (" + Where(layers_[target].line) +
                              ": a layer includes only itself and the layers "
                              "listed before it)");
            }
        }
        for (const Limit& limit : limits_) {
            if (!InAny(path, limit.from)) continue;
            const bool inTo = InAny(inc.header, limit.to);
            // Equal values mean the rule is kept: an only rule with the header inside the list, or
            // a never rule with it outside. A header written without a folder, such as "x.h", is
            // in no folder and so breaks an only rule.
            if (limit.only == inTo) continue;
            out.push_back(
                at + (limit.only ? " is outside what the rule allows" : " is in a folder the rule forbids") +
                " (" + Where(limit.line) + ": " + limit.text + ")");
        }
        for (const Order& order : orders_) {
            const int from = PlaceIn(order.folders, path);
            const int to = PlaceIn(order.folders, inc.header);
            // Since from is at least 0 here, to <= from also covers a header in none of the
            // folders (-1), as well as one in the same or a lower folder.
            if (from < 0 || to <= from) continue;
            out.push_back(at + " is in " + order.folders[static_cast<size_t>(to)] + ", above " +
                          order.folders[static_cast<size_t>(from)] + " in the order (" + Where(order.line) +
                          ": " + order.text + ")");
        }
    }
    return out;
}

// A single pass over the characters; each branch moves i past what it recognised. Comments, blanks
// and literals are consumed before they could be taken for a directive.
std::vector<IncludeRules::Include> IncludeRules::QuotedIncludes(std::string_view text) {
    std::vector<Include> out;
    bool inBlock = false;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    bool lineStart = true;  // nothing but blanks (or comments) so far on this line
    while (i < n) {
        const char c = text[i];
        // Handled before the block comment state, so lines inside a comment are counted as well.
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (inBlock) {
            if (c == '*' && i + 1 < n && text[i + 1] == '/') {
                inBlock = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        // lineStart is left as it is, so an include that follows a comment on the same line is
        // still found.
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            inBlock = true;
            i += 2;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            size_t j = i + 1;
            while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
            if (text.substr(j, 7) == "include") {
                j += 7;
                while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
                if (j < n && text[j] == '"') {
                    // Stops at the line's end too, so a name without its closing quote is dropped
                    // instead of running on to a quote further down.
                    size_t close = text.find_first_of("\"\n", j + 1);
                    if (close != std::string_view::npos && text[close] == '"')
                        out.push_back({std::string(text.substr(j + 1, close - j - 1)), line});
                }
            }
            while (i < n && text[i] != '\n') ++i;  // the rest of a directive is no code
            continue;
        }
        lineStart = false;
        if (c == 'R' && i + 1 < n && text[i + 1] == '"') {
            // A raw string: R"delim( ... )delim", which may span lines.
            size_t open = text.find('(', i + 2);
            // Without an opening parenthesis the literal's end cannot be known, and the scan stops
            // with what it has.
            if (open == std::string_view::npos) break;
            // For R"x(a)x" the text between quote and parenthesis is "x", so the literal ends at
            // )x" and a plain quote inside it does not count.
            const std::string end = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
            size_t close = text.find(end, open + 1);
            const size_t stop = close == std::string_view::npos ? n : close + end.size();
            // The jump to stop bypasses the newline branch, so the newlines in between are added
            // here.
            line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                                text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
            i = stop;
            continue;
        }
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < n && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            // The step of 2 over a backslash can carry j past the end of the text, hence the min.
            i = std::min(n, j + 1);
            // Leaves the newline to the next round, which counts it and sets lineStart again.
            if (j < n && text[j] == '\n') i = j;  // an unfinished literal ends with its line
            continue;
        }
        ++i;
    }
    return out;
}
