#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

#include "platform/services/KeyValueStore.h"

namespace vx {

class Log;

// A store held in memory, for tests. Behaves like the file store, failures included: with
// `failWrites` set, every write is refused, the old value stays and an error line is logged.
class MemoryStore : public KeyValueStore {
public:
    // `log` receives the failure lines; it may be null and may be set later.
    explicit MemoryStore(Log* log = nullptr);

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    int GetInt(const std::string& key, int def = 0) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    bool SetMany(const std::vector<Entry>& entries) override;
    std::vector<std::string> Keys() const override;
    bool ReplaceAll(const std::vector<Entry>& entries) override;

    // The number of keys held.
    std::size_t size() const { return values_.size(); }
    // Where failure lines go (null: nowhere).
    void SetLog(Log* log) { log_ = log; }

    bool Unreadable() const override { return unreadable; }
    StoreTrouble Trouble() const override { return unreadable ? StoreTrouble::InUse : StoreTrouble::None; }

    // When true, the store plays one whose file another program holds so that it cannot be read.
    bool unreadable = false;
    // When true, every SetString, SetInt, DeleteKey and SetMany fails as a full disk would.
    bool failWrites = false;

private:
    // Logs and returns true when writes are switched off; `action` is "write" or "delete".
    bool RefuseWrite(const char* action, const std::string& key) const;

    Log* log_;
    std::map<std::string, std::variant<std::string, int>, std::less<>> values_;
};

}  // namespace vx
