#pragma once
// An opening that has not reached its close, as kept in the store under kKey so that a crash or a kill
// never loses what the player paid for: the box, its drop list and counters, the step reached (every
// entry up to it was revealed and credited), the counter's number, the skirmers that may still receive
// power points, and what each revealed entry gave (for the summary tiles). An empty value means no
// opening is in progress.
//
//   {"box":"coin_chest","list":["Box","Coin","Gem"],"itemsCount":2,"bonusCount":1,"num":1,
//    "drop_count":1,"eligible":[0,4],"reveals":[{"kind":"Coin","amount":25,"skirmer":-1}]}
#include <string>
#include <string_view>
#include <vector>

#include "boxes/BoxReveal.h"

struct BoxOpeningRecord {
    static constexpr const char* kKey = "OpeningInProgress";
    // Where a stored opening that cannot be read is set aside, so nothing is thrown away.
    static constexpr const char* kUnreadableKey = "OpeningInProgress.unreadable";

    std::string box;
    std::vector<std::string> list;
    int itemsCount = 0;
    int bonusCount = 0;
    int num = 0;
    int drop_count = 0;
    std::vector<int> eligible;
    std::vector<BoxReveal::Reveal> reveals;

    std::string ToJson() const;
    // False, with the reason, for text that is not such a record or breaks its rules: a list that starts
    // with "Box" and whose length is itemsCount + bonusCount, a step from 0 to that length, and no more
    // reveals than steps.
    static bool FromJson(std::string_view text, BoxOpeningRecord& out, std::string& error);
};
