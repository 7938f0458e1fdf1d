/*
 * Turns the JSON of a content file into typed values and collects its faults as lines of text. A
 * ContentFile parses first (Read or Parse), List then gives its one array, and Entries wraps each
 * object of that array in a ContentEntry from which the caller's callback reads fields. An entry
 * refers to the file and to its JSON without owning them, so it is good only until the file is
 * parsed again or destroyed. The fault lines go through ContentFile::Problem into the caller's
 * vector, whose size also tells an entry whether a fault was added since it was made.
 */
#include "core/ContentFields.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/services/Resources.h"
#include "platform/text/Utf8.h"

namespace {

// In bytes, with the quotes and the closing dots counted: a longer text is cut to at most 36 bytes
// and gets 4 more.
constexpr std::size_t kLongestShownText = 40;

bool NameChar(char ch, bool dash) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           (dash && ch == '-');
}

// A clip file name: name characters and dots, not starting with a dot, with no "..": it stays a plain
// file inside the sounds folder.
bool ValidClip(const std::string& clip) {
    if (clip.empty() || clip.front() == '.' || clip.find("..") != std::string::npos) return false;
    for (char ch : clip)
        if (!NameChar(ch, true) && ch != '.') return false;
    return true;
}

// A JSON integer as a 64-bit value (huge unsigned ones held at the top, still out of any range).
bool WholeNumber(const ContentJson& v, long long& out) {
    // Unsigned comes first because is_number_integer is true for unsigned values too, and reading
    // one above LLONG_MAX as long long would turn it negative. A number written as 5.0 is a float
    // to the library and is refused.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        out = u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return true;
}

std::string WholeFromTo(long long lowest, long long highest) {
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

const ContentNameRule kSpriteNames{.dash = true, .most = 0, .use = ""};

}  // namespace

ContentAssetCheck ContentAssets(const vx::Resources& resources) {
    const std::filesystem::path root = resources.ContentRoot();
    // Holds resources by reference, so they must outlive the returned check; the root is copied.
    return [&resources, root](const std::string& path) {
        if (!root.empty()) {
            // With an error_code a failed lookup gives false, as for a missing file, instead of an
            // exception.
            std::error_code ec;
            return std::filesystem::is_regular_file(root / path, ec);
        }
        return resources.LoadText(path).has_value();
    };
}

std::string ContentValue(const ContentJson& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return v.dump();
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    // dump adds the quotes and escapes line breaks, which keeps a fault on one line; the replace
    // handler substitutes invalid UTF-8, on which dump would otherwise throw.
    std::string shown = v.dump(-1, ' ', false, ContentJson::error_handler_t::replace);
    if (shown.size() > kLongestShownText)
        shown = shown.substr(0, vx::utf8::FloorBoundary(shown, kLongestShownText - 4)) + "...\"";
    return "the text " + shown;
}

std::string ContentOneOf(const std::vector<std::string>& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
        out += "\"" + choices[i] + "\"";
    }
    return out;
}

std::string ContentNoSprite(const std::string& sprite) {
    return "no sprite \"" + sprite + "\" (sprites/" + sprite + ".svg)";
}

std::string ContentNoSound(const std::string& clip) {
    return "no sound \"" + clip + "\" (sounds/" + clip + ")";
}

bool ContentNameRule::Accepts(const std::string& name) const {
    if (name.empty() || (most > 0 && name.size() > most)) return false;
    for (char ch : name)
        if (!NameChar(ch, dash)) return false;
    return true;
}

std::string ContentNameRule::Expected() const {
    std::string out = "a name of " + (most > 0 ? "1 to " + std::to_string(most) + " " : std::string());
    return out + (dash ? "letters, digits, '_' or '-'" : "letters, digits or '_'");
}

// ---- ContentEntry

ContentEntry::ContentEntry(ContentFile& file, std::string label, const ContentJson& value)
    : file_(file), label_(std::move(label)), value_(value), faultsBefore_(file.faults()) {}

bool ContentEntry::clean() const {
    // Compares counts of the shared list of problems, so it works only while lines are added and
    // not removed. A fault reported from elsewhere after this entry was made also makes it false.
    return file_.faults() == faultsBefore_;
}

std::string ContentEntry::Where(std::string_view field) const {
    if (label_.empty()) return std::string(field);
    if (field.empty()) return label_;
    return label_ + "." + std::string(field);
}

void ContentEntry::Problem(std::string_view field, const std::string& what) {
    file_.Problem(Where(field), what);
}

void ContentEntry::Wrong(std::string_view field, const std::string& expected, const ContentJson& value) {
    Problem(field, "must be " + expected + ", not " + ContentValue(value));
}

void ContentEntry::Wrong(std::string_view field, const std::string& expected) {
    // A name such as "Skins[1]" is not a key of the object, so the lookup finds nothing and the
    // line gives only what was expected; Texts, CheckSprite and CheckSound pass the value
    // themselves.
    auto it = value_.is_object() ? value_.find(std::string(field)) : value_.end();
    if (it == value_.end())
        Problem(field, "must be " + expected);
    else
        Wrong(field, expected, *it);
}

const ContentJson* ContentEntry::Find(const char* field) const {
    if (!value_.is_object()) return nullptr;
    auto it = value_.find(field);
    return it == value_.end() ? nullptr : &*it;
}

const ContentJson* ContentEntry::Need(const char* field, const std::string& expected) {
    // A field set to null is found, so the typed reads report it as a wrong value and not as
    // missing.
    const ContentJson* v = Find(field);
    if (!v) Problem(field, "is missing (" + expected + ")");
    return v;
}

bool ContentEntry::Int(const char* field, int lowest, int highest, int& out) {
    const std::string expected = WholeFromTo(lowest, highest);
    const ContentJson* v = Need(field, expected);
    if (!v) return false;
    long long value = 0;
    // The range is tested in 64 bits, before the cast: 4294967297 cast to a 32-bit int would
    // become 1 and could pass.
    if (!WholeNumber(*v, value) || value < lowest || value > highest) {
        Wrong(field, expected, *v);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ContentEntry::OptionalBool(const char* field, bool& out) {
    const ContentJson* v = Find(field);
    if (!v) return true;
    if (!v->is_boolean()) {
        Wrong(field, "true or false", *v);
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ContentEntry::Text(const char* field, std::string& out, const std::string& expected) {
    const ContentJson* v = Need(field, expected);
    if (!v) return false;
    if (!v->is_string()) {
        Wrong(field, expected, *v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ContentEntry::Texts(const char* field, std::vector<std::string>& out) {
    const ContentJson* v = Need(field, "a list of texts");
    if (!v) return false;
    if (!v->is_array()) {
        Wrong(field, "a list of texts", *v);
        return false;
    }
    // Read aside, so a wrong element leaves out as it was. The first wrong element ends the read:
    // in ["a", 5, 6] only the 5 is reported.
    std::vector<std::string> read;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const ContentJson& e = (*v)[i];
        if (!e.is_string()) {
            Wrong(std::string(field) + "[" + std::to_string(i) + "]", "a text", e);
            return false;
        }
        read.push_back(e.get<std::string>());
    }
    out = std::move(read);
    return true;
}

bool ContentEntry::Range(const char* field, int minimum, std::array<int, 2>& out) {
    const std::string expected = "two whole numbers [lowest, highest]";
    const ContentJson* v = Need(field, expected);
    if (!v) return false;
    if (!v->is_array() || v->size() != 2) {
        Wrong(field, expected, *v);
        return false;
    }
    std::array<int, 2> read{};
    for (std::size_t i = 0; i < 2; ++i) {
        const ContentJson& e = (*v)[i];
        long long value = 0;
        if (!WholeNumber(e, value) || value < minimum || value > INT_MAX) {
            Problem(field, std::string(i == 0 ? "the lowest" : "the highest") + " must be " +
                               WholeFromTo(minimum, INT_MAX) + ", not " + ContentValue(e));
            return false;
        }
        read[i] = static_cast<int>(value);
    }
    // Equal ends are allowed: [3, 3] passes, [5, 2] is a fault.
    if (read[0] > read[1]) {
        Problem(field, "the lowest (" + std::to_string(read[0]) + ") is above the highest (" +
                           std::to_string(read[1]) + ")");
        return false;
    }
    out = read;
    return true;
}

bool ContentEntry::CheckSprite(const std::string& field, const std::string& sprite) {
    // The characters are tested before the name goes into a path, so one with '/' or '.' never
    // gets as far as the asset check.
    if (!kSpriteNames.Accepts(sprite)) {
        Wrong(field, "a sprite name (letters, digits, '_' or '-')", ContentJson(sprite));
        return false;
    }
    if (file_.assets() && !file_.assets()("sprites/" + sprite + ".svg")) {
        Problem(field, ContentNoSprite(sprite));
        return false;
    }
    return true;
}

bool ContentEntry::CheckSound(const std::string& field, const std::string& clip) {
    if (!ValidClip(clip)) {
        Wrong(field, "a sound file name such as \"pip_1.ogg\"", ContentJson(clip));
        return false;
    }
    if (file_.assets() && !file_.assets()("sounds/" + clip)) {
        Problem(field, ContentNoSound(clip));
        return false;
    }
    return true;
}

// "name" gets no special treatment: a reader of named entries must list it among known, or it is
// reported like a misspelt field.
void ContentEntry::NoOtherFields(std::initializer_list<const char*> known) {
    if (!value_.is_object()) return;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Problem(it.key(), "is not a field the game knows (misspelt?)");
    }
}

// ---- ContentFile

ContentFile::ContentFile(std::string path, std::vector<std::string>& problems, ContentAssetCheck assets)
    : path_(std::move(path)), problems_(problems), assets_(std::move(assets)) {}

void ContentFile::Problem(std::string_view where, const std::string& what) {
    problems_.push_back(where.empty() ? path_ + ": " + what : path_ + ":" + std::string(where) + ": " + what);
}

bool ContentFile::Parse(std::string_view text) {
    // Cleared first: when parse throws, root_ still holds whatever it held before, and parsed_ is
    // what keeps List from using it.
    parsed_ = false;
    try {
        root_ = ContentJson::parse(text.begin(), text.end());
        parsed_ = true;
    } catch (const ContentJson::parse_error& e) {
        // The two specific types must stand before their common base, whose handler would
        // otherwise take these faults and lose the byte position.
        Problem("", "is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const ContentJson::out_of_range&) {
        Problem("", "is not valid JSON (it holds a number too large to read)");
    } catch (const ContentJson::exception&) {
        Problem("", "is not valid JSON");
    }
    return parsed_;
}

void ContentFile::Unreadable() {
    parsed_ = false;
    Problem("", "cannot be read (is the content folder complete?)");
}

bool ContentFile::Read(const vx::Resources& resources) {
    std::optional<std::string> text = resources.LoadText(path_);
    if (!text) {
        Unreadable();
        return false;
    }
    return Parse(*text);
}

const ContentJson* ContentFile::List(const char* key, std::size_t fewest, const std::string& why) {
    // No fault is added here, since a failed Parse or Read has already reported its own; calling
    // List before either gives null without a line.
    if (!parsed_) return nullptr;
    const std::string shape = std::string("an object {\"") + key + "\": [...]}";
    if (!root_.is_object()) {
        Problem("", "must be " + shape + ", not " + ContentValue(root_));
        return nullptr;
    }
    ContentEntry top(*this, "", root_);
    const ContentJson* list = top.Need(key, "a list of entries");
    if (list && !list->is_array()) {
        top.Wrong(key, "a list of entries", *list);
        list = nullptr;
    }
    // Done before the null return, so a misspelt key shows both sides: {"boxs": []} read for
    // "boxes" reports boxes as missing and boxs as unknown.
    top.NoOtherFields({key});
    if (!list) return nullptr;
    // Too short a list is still returned, so its entries get checked as well.
    if (list->size() < fewest)
        Problem(key, "needs at least " + std::to_string(fewest) + (fewest == 1 ? " entry" : " entries") +
                         (why.empty() ? "" : " (" + why + ")") + ", has " + std::to_string(list->size()));
    return list;
}

void ContentFile::Entries(const ContentJson& list, const char* key, const ContentNameRule* names,
                          const std::function<void(ContentEntry& entry, std::size_t index)>& read) {
    std::vector<std::string> usable;  // each earlier entry's usable name, by position ("" when none)
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentJson& value = list[i];
        const std::string position = std::string(key) + "[" + std::to_string(i) + "]";
        if (!value.is_object()) {
            Problem(position, "must be an object, not " + ContentValue(value));
            // When names is given, every element of the list takes one place in usable, so the
            // index of a match is also its position in the list.
            usable.emplace_back();
            continue;
        }
        ContentEntry entry(*this, position, value);
        if (names) {
            // The name first, so that the entry's other lines can be named after it.
            std::string name;
            if (entry.Text("name", name, names->Expected())) {
                // Finds the first holder of the name: with three entries named "a", the second and
                // the third are both reported against [0].
                std::size_t earlier = 0;
                while (earlier < usable.size() && usable[earlier] != name) ++earlier;
                const std::string use = names->use && *names->use ? std::string(" (") + names->use + ")" : "";
                // Tested before the duplicate check: an empty name matches the "" kept for an
                // earlier entry without a usable name, and would be called a duplicate of it.
                if (!names->Accepts(name))
                    entry.Wrong("name", names->Expected() + use);
                else if (earlier < usable.size())
                    entry.Problem("name", "\"" + name + "\" is already the name of " + key + "[" +
                                              std::to_string(earlier) + "]");
                else
                    entry.label_ = entry.name_ = name;
            }
            usable.push_back(entry.name_);
        }
        // Runs even after a name fault, so the other fields are reported in the same pass. clean()
        // is already false then, because the entry was made before its name was read.
        read(entry, i);
    }
}
