#pragma once
// The save record as text: one JSON object on one line, no whitespace, keys in the record's
// declaration order, lists as arrays of objects whose keys are again in declaration order:
//
//   {"PlayerName_Data":"VexaBox","coins_Data":250,"gems_Data":12,"login_num":1,"musicOff":false,
//    "soundsEffectOff":true,"SkirmersList_Data":[{"Power_lvl":1,"Points":7,"Need_points":20,
//    "Unlocked":true}],"btnSettings_Data":[{"on":true}],"btnBonusShop_Data":[{"on":false}]}
//
// (shown on several lines here; the text itself has none). Reading is forgiving, so that a record
// written by an older or newer game, or damaged by hand, loses nothing that can be read:
//   - text that is not a JSON object is unreadable (readable false; the caller keeps it aside);
//   - a key the record does not know is ignored;
//   - a missing or mistyped field takes the value of the `fallback` record (an entry of a list: the
//     fallback's entry at the same position, else a fresh entry), and a note says so;
//   - a number out of its range is held to it, and one with a fraction reads as its whole part, with
//     a note: amounts (coins, gems), points and needed points 0 to 2,147,483,647, levels 1 to 9;
//   - lists keep the stored length and order.
// So every note means the record read is not the record stored: the caller keeps the stored text.
#include <string>
#include <string_view>
#include <vector>

#include "core/save.h"

class SaveRecordJson {
public:
    static std::string Write(const save& record);

    struct ReadResult {
        bool readable = false;           // false: the text is not a JSON object; `record` is the fallback
        save record;                     // what was read
        std::vector<std::string> notes;  // one line per field not read as it was stored
    };
    static ReadResult Read(std::string_view text, const save& fallback);
};
