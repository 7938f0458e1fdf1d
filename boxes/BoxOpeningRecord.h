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
#include "core/StoreKeys.h"

struct Skirmer;

struct BoxOpeningRecord {
    static constexpr const char* kKey = storekeys::kOpeningInProgress;
    // Where a stored opening that cannot be resumed is set aside (or "<key>.2", ... when that one holds
    // another), so nothing is thrown away.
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
    // with "Box" and whose length is itemsCount + bonusCount, a step from 0 to that length, a counter no
    // further from 0 than that, no more reveals than steps, and reveals of a drop with an amount of at
    // least 0.
    static bool FromJson(std::string_view text, BoxOpeningRecord& out, std::string& error);
    // False, with the reason, when the record does not fit the collection it is to resume in: an entry
    // after the "Box" that names no drop the game has, a skirmer index outside the catalogue, a skirmer
    // to receive power points (eligible, or a revealed receiver) that is not owned or is listed twice.
    bool Fits(const std::vector<Skirmer>& collection, std::string& error) const;
};
