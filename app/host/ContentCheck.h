#pragma once
// Every authoring rule the game relies on, checked over a content folder in one pass, each problem one
// line "FILE:ENTRY.FIELD: what is wrong". The game runs it before it starts (and refuses to start on
// any problem, printing these lines), and `vexabox validate` prints the same lines.
//
// What is checked:
//   - the box definitions, the skirmer catalogue and the price table, the shop's offers and bonus links,
//     through the game's own loaders (ranges, minimums, chances, price types, ratings, rarity and type,
//     skins, sprites and voice clips, the price table's rows, unique names, unknown fields);
//   - both language files as the game reads them (bad bytes, a key given twice), and that they hold the
//     same keys;
//   - every translation key in both files: the keys the code passes to its lookups (gathered from the
//     sources by the build, CodeKeys.h), the key of every translated text of the authored scene, and the
//     keys made from content (skirmer names and "d_" descriptions, "box_" box titles, rarity and fighter
//     type names, bonus titles and "_info" texts);
//   - the authored scene, built headless on stand-in services: every sprite, particle sprite and sound it
//     names exists, the new-skirmer reveal has a background for each of the seven rarities, the authored
//     save record has an entry for every skirmer, settings toggle and bonus button (the lengths the
//     store keeps), and the build logs no error.
//
// "Unreadable" content (exit code 2 of validate) is a folder that is not there, or a file the game
// needs that cannot be read at all; a file that can be read but breaks a rule is "invalid".
#include <string>
#include <vector>

namespace vx {
class Resources;
}

class ContentCheck {
public:
    struct Result {
        std::vector<std::string> problems;
        bool unreadable = false;  // some file the game needs could not be read at all
        bool ok() const { return problems.empty(); }
    };

    // How much is checked. Everything: all of the above (validate and the tests). Loaders: the files the
    // game cannot do without, both language files and the catalogues through their loaders; the game
    // checks that much before it starts, since building the authored scene here only to gather its keys
    // would build it twice at every start.
    enum class Scope { Everything, Loaders };

    // Checks the content behind `resources`. Installs the box and skirmer catalogues it read as the
    // process's shared ones when they have no problem, so that a game started next plays what was checked.
    static Result Run(vx::Resources& resources, Scope scope = Scope::Everything);

    // The files the game cannot do without.
    static const std::vector<std::string>& RequiredFiles();
};
