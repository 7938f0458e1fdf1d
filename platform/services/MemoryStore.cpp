/*
 * Keeps string and int values in one ordered map and answers reads straight from it. The changing
 * methods ask RefuseWrite before they touch the map, so a refused batch leaves the old values as
 * they were. There is no lock, so threads that share a store must guard it.
 */
#include "platform/services/MemoryStore.h"

#include "platform/services/Log.h"

namespace vx {

MemoryStore::MemoryStore(Log* log) : log_(log) {}

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

std::string MemoryStore::GetString(const std::string& key, const std::string& def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const auto* text = std::get_if<std::string>(&it->second);
    // A key that holds an int counts as absent here: after SetInt("a", 5), GetString("a", "x")
    // gives "x", though HasKey is true.
    return text != nullptr ? *text : def;
}

int MemoryStore::GetInt(const std::string& key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const int* number = std::get_if<int>(&it->second);
    return number != nullptr ? *number : def;
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    if (!RefuseWrite("write", key)) {
        values_.insert_or_assign(key, value);
    }
}

void MemoryStore::SetInt(const std::string& key, int value) {
    if (!RefuseWrite("write", key)) {
        values_.insert_or_assign(key, value);
    }
}

void MemoryStore::DeleteKey(const std::string& key) {
    if (!RefuseWrite("delete", key)) {
        values_.erase(key);
    }
}

bool MemoryStore::SetMany(const std::vector<Entry>& entries) {
    // Nothing to write is a success even with failWrites set.
    if (entries.empty()) {
        return true;
    }
    if (RefuseWrite("write", entries.front().key)) {
        return false;
    }
    for (const Entry& e : entries) {
        // A key given twice ends with its last value.
        values_.insert_or_assign(e.key, e.value);
    }
    return true;
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        keys.push_back(key);
    }
    return keys;
}

bool MemoryStore::ReplaceAll(const std::vector<Entry>& entries) {
    // An empty list is checked too, unlike in SetMany, because it would still clear the store.
    if (RefuseWrite("replace", entries.empty() ? std::string() : entries.front().key)) {
        return false;
    }
    values_.clear();
    for (const Entry& e : entries) {
        values_.insert_or_assign(e.key, e.value);
    }
    return true;
}

// True means the caller must leave the map alone; a batch is logged under its first key.
bool MemoryStore::RefuseWrite(const char* action, const std::string& key) const {
    if (!failWrites) {
        return false;
    }
    if (log_ != nullptr) {
        log_->Error("store: failed to " + std::string(action) + " key " + QuoteForLog(key) +
                    ": writes are switched off");
    }
    return true;
}

}  // namespace vx
