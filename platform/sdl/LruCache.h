#pragma once
// A least-recently-used cache with a cap on the number of entries and on their total cost (bytes of
// texture memory, say). Evicted values are destroyed at once, so values that own SDL resources free
// them when they fall out.
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace vx {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t maxEntries, std::size_t maxCost = static_cast<std::size_t>(-1))
        : maxEntries_(maxEntries < 1 ? 1 : maxEntries), maxCost_(maxCost) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value for `key`, marked as the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->value;
    }
    // Looks without touching the order.
    const Value* Peek(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }

    // Stores a value (replacing any under the same key) and evicts the least recently used entries
    // until both caps hold again. The new entry itself is never evicted, even when it alone is over
    // the cost cap. The returned reference stays valid until the entry is evicted.
    Value& Insert(const Key& key, Value value, std::size_t cost = 0) {
        Erase(key);
        items_.push_front(Item{key, std::move(value), cost});
        index_.emplace(key, items_.begin());
        cost_ += cost;
        while (items_.size() > 1 && (items_.size() > maxEntries_ || cost_ > maxCost_)) EvictOldest();
        return items_.front().value;
    }

    // Stores a value as the least recently used entry (a guess made ahead of need: the first to go when
    // room is wanted). Evicts nothing: call Trim to hold the caps.
    Value& InsertLeastRecent(const Key& key, Value value, std::size_t cost = 0) {
        Erase(key);
        items_.push_back(Item{key, std::move(value), cost});
        index_.emplace(key, std::prev(items_.end()));
        cost_ += cost;
        return items_.back().value;
    }

    // Evicts the least recently used entries until there are at most maxEntries and they cost at most
    // maxCost, but stops at the first entry `keep(value)` holds on to: everything used more recently than
    // it stays too. Returns how many were evicted.
    template <class Keep>
    std::size_t Trim(std::size_t maxEntries, std::size_t maxCost, Keep&& keep) {
        std::size_t evicted = 0;
        while (!items_.empty() && (items_.size() > maxEntries || cost_ > maxCost) &&
               !keep(items_.back().value)) {
            EvictOldest();
            ++evicted;
        }
        return evicted;
    }

    // Evicts every entry `drop(value)` says to, wherever it is in the order. Returns how many went.
    template <class Drop>
    std::size_t EraseIf(Drop&& drop) {
        std::size_t evicted = 0;
        for (auto it = items_.begin(); it != items_.end();) {
            if (!drop(it->value)) {
                ++it;
                continue;
            }
            cost_ -= it->cost;
            index_.erase(it->key);
            it = items_.erase(it);
            ++evicted;
        }
        return evicted;
    }

    // As Trim, but what `pinned(key, value)` holds is passed over: it stays, does not stop the trim,
    // and counts towards the caps like the rest. `gone(key)` hears of each entry before it goes.
    template <class Keep, class Pinned, class Gone>
    std::size_t Trim(std::size_t maxEntries, std::size_t maxCost, Keep&& keep, Pinned&& pinned, Gone&& gone) {
        std::size_t evicted = 0;
        auto it = items_.end();
        while (it != items_.begin() && (items_.size() > maxEntries || cost_ > maxCost)) {
            --it;
            if (pinned(it->key, it->value)) continue;
            if (keep(it->value)) break;
            gone(it->key);
            cost_ -= it->cost;
            index_.erase(it->key);
            it = items_.erase(it);
            ++evicted;
        }
        return evicted;
    }

    bool Erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        cost_ -= it->second->cost;
        items_.erase(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        index_.clear();
        items_.clear();
        cost_ = 0;
    }

    // Visits every entry, most recently used first.
    void ForEach(const std::function<void(const Key&, const Value&)>& fn) const {
        for (const Item& item : items_) fn(item.key, item.value);
    }

    std::size_t size() const { return items_.size(); }
    std::size_t cost() const { return cost_; }
    std::size_t maxEntries() const { return maxEntries_; }

private:
    struct Item {
        Key key;
        Value value;
        std::size_t cost;
    };
    void EvictOldest() {
        Item& last = items_.back();
        cost_ -= last.cost;
        index_.erase(last.key);
        items_.pop_back();
    }

    std::list<Item> items_;
    std::unordered_map<Key, typename std::list<Item>::iterator, Hash> index_;
    std::size_t maxEntries_;
    std::size_t maxCost_;
    std::size_t cost_ = 0;
};

// Mixes a value's hash into a running seed (for hashing keys made of several fields).
template <class T>
inline void HashCombine(std::size_t& seed, const T& v) {
    seed ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace vx
