/*
 * Picks the key under which an unusable stored value is kept without overwriting a different one,
 * and words that value for the log.
 */
#include "core/SetAside.h"

#include <cstring>

namespace SetAside {

Place Find(const vx::KeyValueStore& store, const std::string& base,
           const std::variant<std::string, int>& value) {
    Place place{base, false};
    // With A under "Save.original" and B under "Save.original.2", B finds its own key again, while
    // C gets the free "Save.original.3".
    for (unsigned long long n = 2;; ++n) {
        const std::optional<vx::KeyValueStore::StoredValue> held = store.GetStored(place.key);
        if (!held) return place;
        if (held->value == value) {
            place.already = true;
            return place;
        }
        place.key = base + "." + std::to_string(n);
    }
}

std::string Describe(const vx::KeyValueStore::StoredValue& stored) {
    if (std::strcmp(stored.kind, "blob") == 0) {
        const auto* bytes = std::get_if<std::string>(&stored.value);
        return "a blob of " + std::to_string(bytes ? bytes->size() : 0) + " bytes";
    }
    if (std::strcmp(stored.kind, "integer") == 0) return "an integer";
    return std::string("a ") + stored.kind;
}

}  // namespace SetAside
