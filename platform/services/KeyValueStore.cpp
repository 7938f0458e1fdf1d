#include "platform/services/KeyValueStore.h"

#include <set>

namespace vx {

KeyValueStore::~KeyValueStore() = default;

std::optional<KeyValueStore::StoredValue> KeyValueStore::GetStored(const std::string& key) const {
    if (!HasKey(key)) {
        return std::nullopt;
    }
    // A key that gives back either default is not a string (no string equals both), likewise for ints.
    const std::string text = GetString(key, "a");
    if (text != "a" || GetString(key, "b") != "b") {
        return StoredValue{"text", text};
    }
    const int number = GetInt(key, 0);
    if (number != 0 || GetInt(key, 1) != 1) {
        return StoredValue{"integer", number};
    }
    return StoredValue{"null", std::string()};
}

bool KeyValueStore::ReplaceAll(const std::vector<Entry>& entries) {
    std::set<std::string> kept;
    for (const Entry& e : entries) kept.insert(e.key);
    for (const std::string& key : Keys()) {
        if (kept.count(key) == 0) DeleteKey(key);
    }
    return SetMany(entries);
}

}  // namespace vx
