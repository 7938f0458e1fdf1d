#pragma once
// The save record: every piece of progress in one plain record, kept as one JSON text under the store
// key "Save" (see SaveRecordJson.h for the layout and SaveGame.h for when it is read and written).
//
//   save         the record: name, wallet, the first-login mark, the sound switches, and three lists
//   saveSkirmer  one skirmer's progress (entry i belongs to catalogue entry i)
//   saveBtn      one on/off state (a settings toggle, or a bonus button's "claimed")
//
// Positions are identities: entry i of a list always belongs to item i of what it mirrors, and no list
// is ever reordered.
#include <string>
#include <vector>

struct saveSkirmer {
    int Power_lvl = 1;
    int Points = 0;
    int Need_points = 20;
    bool Unlocked = false;
    bool operator==(const saveSkirmer&) const = default;
};

struct saveBtn {
    bool on = false;
    bool operator==(const saveBtn&) const = default;
};

struct save {
    std::string PlayerName_Data;
    int coins_Data = 0;
    int gems_Data = 0;
    int login_num = 0;  // 1 once the player confirmed a name; kept, never acted on
    bool musicOff = false;
    bool soundsEffectOff = false;
    std::vector<saveSkirmer> SkirmersList_Data;
    std::vector<saveBtn> btnSettings_Data;
    std::vector<saveBtn> btnBonusShop_Data;
    bool operator==(const save&) const = default;
};
