#pragma once
// The one reader of the fields of the game's authored content files (boxes, skirmers, the price table,
// shop offers, bonus links), so that every file's faults read the same way. Each fault is one line
//
//   FILE:ENTRY.FIELD: what is wrong
//
// ENTRY is the entry's `name` when it has a usable one of its own (it keeps its list's name rule and no
// earlier entry has it), and LIST[i] otherwise:
//   Boxes/boxes.json:coin_chest.GemChance: must be a whole number from 0 to 100, not 300
//   Skirmers/upgrade_costs.json:upgradeCost_List[1].needPoints: must be 20 (...), not 25
// A fault of a whole list or file leaves out what it is not about ("FILE:LIST: ...", "FILE: ...").
// What is wrong is said one way for each kind of fault:
//   is missing (EXPECTED)                          a required field is not there
//   must be EXPECTED, not VALUE                    a value of the wrong kind, or out of its range
//   is not a field the game knows (misspelt?)      a field no reader asks for
//   no sprite "NAME" (sprites/NAME.svg)            a picture that is not among the content
//   no sound "CLIP" (sounds/CLIP)                  a sound that is not among the content
// with VALUE as it stands in the file: a number, true, false, null, the text "...", a list, an object.
//
// Reading never throws and never stops at the first fault: the reader collects the lines, and each
// catalogue decides what a faulty file leaves it (nothing, or the entries without a fault).
//
// Index:
//   ContentNameRule  the characters (and length) a list's entry names may have
//   ContentFile      one file: its text, its top-level list, its entries, its fault lines
//   ContentEntry     one object of a list (or the file's top level): typed reads of its fields
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vx {
class Resources;
}

using ContentJson = nlohmann::ordered_json;

// True when a content file exists at a path such as "sprites/pip_face.svg".
using ContentAssetCheck = std::function<bool(const std::string& path)>;

// The files behind `resources`, looked up on disk when they have a folder (no file is read), else
// through the resources themselves.
ContentAssetCheck ContentAssets(const vx::Resources& resources);

// A value as a fault line shows it: 7, 2.5, true, null, the text "abc" (long texts shortened), a list,
// an object.
std::string ContentValue(const ContentJson& value);
// Choices as a fault line lists them: "\"a\"", "\"a\" or \"b\"", "\"a\", \"b\" or \"c\"".
std::string ContentOneOf(const std::vector<std::string>& choices);
// What a missing picture or sound is reported as: no sprite "NAME" (sprites/NAME.svg).
std::string ContentNoSprite(const std::string& sprite);
std::string ContentNoSound(const std::string& clip);

struct ContentNameRule {
    bool dash = true;      // '-' is allowed besides letters, digits and '_'
    std::size_t most = 0;  // the longest a name may be; 0: any length
    const char* use = "";  // what the name is for, said beside its fault: "it names the box's button"

    bool Accepts(const std::string& name) const;
    // "a name of letters, digits, '_' or '-'", "a name of 1 to 64 letters, digits or '_'"
    std::string Expected() const;
};

class ContentFile;

class ContentEntry {
public:
    // `label` is the ENTRY of the fault lines; empty for the file's top level.
    ContentEntry(ContentFile& file, std::string label, const ContentJson& value);

    const std::string& label() const { return label_; }
    // The entry's own usable name (the one its label shows), or empty.
    const std::string& name() const { return name_; }
    const ContentJson& json() const { return value_; }
    // No fault was reported for this entry yet.
    bool clean() const;

    void Problem(std::string_view field, const std::string& what);
    // "must be EXPECTED, not VALUE", with the field's own value or the one given.
    void Wrong(std::string_view field, const std::string& expected);
    void Wrong(std::string_view field, const std::string& expected, const ContentJson& value);

    // The field, or null (no fault: for optional fields).
    const ContentJson* Find(const char* field) const;
    // The field, or null with "is missing (EXPECTED)".
    const ContentJson* Need(const char* field, const std::string& expected);

    // Each read leaves `out` as it is and returns false when the field is missing or wrong.
    // A whole number from `lowest` to `highest`.
    bool Int(const char* field, int lowest, int highest, int& out);
    // true or false; when missing, `out` keeps its default and it is no fault.
    bool OptionalBool(const char* field, bool& out);
    // A text; `expected` says what text in the fault lines ("a text" unless given).
    bool Text(const char* field, std::string& out, const std::string& expected = "a text");
    // A list of texts (any number of them).
    bool Texts(const char* field, std::vector<std::string>& out);
    // [lowest, highest]: two whole numbers from `minimum` up, the lowest not above the highest.
    bool Range(const char* field, int minimum, std::array<int, 2>& out);

    // A sprite's name (letters, digits, '_' and '-') that exists as sprites/NAME.svg when the file
    // checks its assets; `field` names where it stands ("Icon", "Skins[1]").
    bool CheckSprite(const std::string& field, const std::string& sprite);
    // A sound file's name (name characters and dots, no "..") that exists as sounds/CLIP when the file
    // checks its assets.
    bool CheckSound(const std::string& field, const std::string& clip);

    // Every field of the entry not among `known` is a fault.
    void NoOtherFields(std::initializer_list<const char*> known);

private:
    std::string Where(std::string_view field) const;

    ContentFile& file_;
    std::string label_;
    std::string name_;
    const ContentJson& value_;
    std::size_t faultsBefore_;

    friend class ContentFile;
};

class ContentFile {
public:
    // `path` starts every fault line ("Boxes/boxes.json"); the lines are added to `problems`. With
    // `assets`, the sprites and sounds the file names must exist.
    ContentFile(std::string path, std::vector<std::string>& problems, ContentAssetCheck assets = {});

    const std::string& path() const { return path_; }
    const ContentAssetCheck& assets() const { return assets_; }
    std::size_t faults() const { return problems_.size(); }

    // "FILE:WHERE: what", or "FILE: what" when `where` is empty.
    void Problem(std::string_view where, const std::string& what);

    // "FILE: cannot be read (...)": the file is missing, or is no file.
    void Unreadable();
    // Parses the file's text; false with a fault when it is not JSON.
    bool Parse(std::string_view text);
    // Reads and parses the file from the resources; false with a fault when it cannot be read.
    bool Read(const vx::Resources& resources);

    // The parsed file's one list {"KEY": [...]}: the top level must be an object holding that list and
    // nothing else (another field there is a fault but still gives the list). A list of fewer than
    // `fewest` entries is a fault, with `why` beside it. Null, with a fault, when there is no list.
    const ContentJson* List(const char* key, std::size_t fewest = 0, const std::string& why = "");

    // Calls `read` for each object of `list` (the list under `key`), in order. With `names`, each
    // entry's "name" is read first: an entry whose name keeps the rule and is not an earlier entry's
    // is named after it in its lines (and `name()` gives it), any other entry is KEY[i] and has the
    // name's fault. An entry that is not an object is a fault of its own and is not read.
    void Entries(const ContentJson& list, const char* key, const ContentNameRule* names,
                 const std::function<void(ContentEntry& entry, std::size_t index)>& read);

private:
    std::string path_;
    std::vector<std::string>& problems_;
    ContentAssetCheck assets_;
    ContentJson root_;
    bool parsed_ = false;
};
