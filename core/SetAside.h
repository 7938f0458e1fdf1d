#pragma once
// Keeping a stored value the game cannot use, so that nothing a player had is thrown away: it goes
// under the key `base`, or "<base>.2", "<base>.3" ... when that one already holds something else. A
// key that holds the very same value (kept by an earlier start that ended before anything replaced
// the value) is used again, so the same value is never kept twice.
//
//   const SetAside::Place place = SetAside::Find(*store, "Save.unreadable", stored.value);
//   if (!place.already) store->SetMany({{place.key, stored.value}});
#include <string>

#include "platform/services/KeyValueStore.h"

namespace SetAside {

struct Place {
    std::string key;       // where the value is, or is to be, kept
    bool already = false;  // true when that key holds it already
};

Place Find(const vx::KeyValueStore& store, const std::string& base,
           const std::variant<std::string, int>& value);

// Says what a stored value is, for a log line: "an integer", "a blob of 12 bytes", "a text".
std::string Describe(const vx::KeyValueStore::StoredValue& stored);

}  // namespace SetAside
