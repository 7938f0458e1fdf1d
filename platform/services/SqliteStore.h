#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace vx {

class Log;

// The store kept in an SQLite file: one table kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID in WAL
// mode with synchronous=FULL. Every write, a SetMany batch included, is one transaction, so a write
// that returns has reached the disk. Strings are TEXT, ints INTEGER; values are always bound, never put into
// SQL text. Use from one thread.
class SqliteStore : public KeyValueStore {
public:
    // How long a write waits for another connection holding the file's write lock.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    // Opens (or creates, with its folder) the store. A file that is not a usable store is moved aside
    // to "<name>.corrupt-<unix time>" with its -wal and -shm, and a fresh one is started; when the file
    // cannot be used at all the store lives in memory for this run. Every such case is logged.
    // Never returns null. `log` must outlive the store.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, Log& log,
                                             int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    int GetInt(const std::string& key, int def = 0) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    // The whole batch in one transaction.
    bool SetMany(const std::vector<Entry>& entries) override;

    // True when the file could not be used and values last only until the store is closed.
    bool InMemory() const { return inMemory_; }

    // The SQLite handles; defined where they are used.
    struct Connection;

private:
    SqliteStore(std::unique_ptr<Connection> connection, Log& log, bool inMemory);

    // Runs one statement of the kv table as its own transaction.
    template <typename BindValue>
    void Write(const char* action, const std::string& key, bool upsert, BindValue&& bindValue);
    // Runs `body` (SQLITE_DONE when all its statements went through) inside BEGIN IMMEDIATE ... COMMIT,
    // rolling back and logging "failed to <action> key <keys>" on any error. True when committed.
    bool Transaction(const char* action, const std::string& keys, const std::function<int()>& body);

    std::unique_ptr<Connection> db_;
    Log& log_;
    bool inMemory_;
};

}  // namespace vx
