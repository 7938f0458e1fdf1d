/*
 * Keeps the newest unsaved change of each key in a map. One Put gives its changes a common
 * generation but each its own rising order number. Snapshot sorts by order and Forget compares
 * generations, so a save can run between the two.
 */
#include "platform/services/PendingWrites.h"

#include <algorithm>

namespace vx {

void PendingWrites::Put(const std::vector<Change>& changes) {
    ++generation_;
    for (const Change& c : changes) {
        changes_.insert_or_assign(c.key, Held{c.value, generation_, ++order_});
    }
}

std::optional<PendingWrites::Change> PendingWrites::Find(const std::string& key) const {
    const auto it = changes_.find(key);
    if (it == changes_.end()) {
        return std::nullopt;
    }
    return Change{it->first, it->second.value};
}

std::vector<PendingWrites::Stamped> PendingWrites::Snapshot() const {
    std::vector<const std::pair<const std::string, Held>*> held;
    held.reserve(changes_.size());
    for (const auto& entry : changes_) {
        held.push_back(&entry);
    }
    std::sort(held.begin(), held.end(),
              [](const auto* a, const auto* b) { return a->second.order < b->second.order; });
    std::vector<Stamped> out;
    out.reserve(held.size());
    for (const auto* entry : held) {
        out.push_back({{entry->first, entry->second.value}, entry->second.generation});
    }
    return out;
}

void PendingWrites::Forget(const std::vector<Stamped>& saved) {
    for (const Stamped& s : saved) {
        const auto it = changes_.find(s.change.key);
        // Saved at generation 5 but put again at 6, the key fails this test and its newer value
        // stays pending.
        if (it != changes_.end() && it->second.generation == s.generation) {
            changes_.erase(it);
        }
    }
}

}  // namespace vx
