#pragma once
// The changes a store has accepted but not yet brought to its file: the newest value of each key (or
// its deletion), each stamped with a generation so that a save which ran while the key changed again
// does not forget the newer value. Readers look here before they look at the file, so what the game
// wrote is what it reads back, whether or not the disk has it yet.
//
//   pending.Put({{"Save", Change::Set(std::string(record))}});
//   auto batch = pending.Snapshot();   // write these in one transaction ...
//   pending.Forget(batch);             // ... and, once committed, drop what did not change since
//
// Not thread-safe: the owner guards it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vx {

class PendingWrites {
public:
    using Value = std::variant<std::string, int>;

    // A key's new value, or its removal (no value).
    struct Change {
        std::string key;
        std::optional<Value> value;
    };

    // One pending change with the generation it was made in.
    struct Stamped {
        Change change;
        std::uint64_t generation;
    };

    // Records changes; a key given again keeps only its last change.
    void Put(const std::vector<Change>& changes);
    // The pending change of a key, or nothing when the key has none (then the file has the answer).
    std::optional<Change> Find(const std::string& key) const;
    // Every pending change, in the order the changes were made (a key changed again counts as made last).
    std::vector<Stamped> Snapshot() const;
    // Drops the changes of a snapshot that have not been replaced since it was taken.
    void Forget(const std::vector<Stamped>& saved);

    bool empty() const { return changes_.empty(); }
    std::size_t size() const { return changes_.size(); }

private:
    struct Held {
        std::optional<Value> value;
        std::uint64_t generation;
        std::uint64_t order;
    };
    std::map<std::string, Held, std::less<>> changes_;
    std::uint64_t generation_ = 0;
    std::uint64_t order_ = 0;
};

}  // namespace vx
