#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services/KeyValueStore.h"
#include "platform/services/PendingWrites.h"

namespace vx {

class Log;

// The store kept in an SQLite file: one table kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID in WAL
// mode with synchronous=FULL. Every write, a SetMany batch included, is one transaction. Strings are
// TEXT, ints INTEGER; values are always bound, never put into SQL text.
//
// A write never waits and is never dropped because the disk could not take it:
//   - when another program holds the file, the write is kept in memory and a background writer saves
//     it as soon as the file is free (the game's frame goes on at once);
//   - when the disk fails (an I/O error, a full disk, a read-only file), the write is kept in memory,
//     the fault is logged once and reported once to the failure listener, and the kept writes are tried
//     again with the next write; the file keeps its last good values meanwhile;
//   - only a write the database itself refuses (a constraint) is dropped, with an error line.
// Until a kept write reaches the file, reads give its value, so the game reads back what it chose.
// Writes and reads come from one thread (the game's); the background writer is the store's own.
class SqliteStore : public KeyValueStore {
public:
    // How long opening, reading and closing wait for another program holding the file (writes never
    // wait: they are handed to the background writer).
    static constexpr int kDefaultBusyTimeoutMs = 2000;
    // The largest value the store reads or writes (a larger one reads as the default, logged).
    static constexpr int kMaxValueBytes = 16 << 20;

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
    std::optional<StoredValue> GetStored(const std::string& key) const override;
    // The whole batch in one transaction. True when it reached the file before returning; false when
    // it is kept for a later attempt (busy file, failing disk) or was refused.
    bool SetMany(const std::vector<Entry>& entries) override;

    // True when the file could not be used and values last only until the store is closed.
    bool InMemory() const { return inMemory_; }

    // Tries to bring every kept write to the file now, waiting up to `waitMs` for a busy file. True
    // when nothing is left waiting. Closing the store does this with the busy timeout.
    bool Sync(int waitMs);
    // Writes accepted but not yet in the file.
    std::size_t WaitingWrites() const;
    // True from a disk fault until a later write succeeds.
    bool WritesFailing() const;
    // Called once each time writes start failing, with the reason, on the thread that met the fault
    // (the game's, or the background writer's): hand any work on to the game's thread. It is called
    // while the store is busy with the write, so it must not call the store itself.
    void SetFailureListener(std::function<void(const std::string& reason)> listener);
    // With tracing on, every transaction logs "store: saving #N: <keys and values>" before it starts and
    // "store: saved #N" once committed; a string value appears as its Digest. Off by default.
    void TraceCommits(bool on) { traceCommits_ = on; }
    // The 64-bit FNV-1a hash of a value, as 16 hex digits: how traced commits name a string.
    static std::string Digest(std::string_view value);

    // The SQLite handles; defined where they are used.
    struct Connection;

private:
    SqliteStore(std::unique_ptr<Connection> connection, Log& log, bool inMemory, int busyTimeoutMs);

    enum class Outcome { Saved, Busy, Failed, Refused };
    enum class Health { Ok, Busy, Failing };

    // Keeps the changes, then tries to save every kept change at once without waiting. True when
    // these changes reached the file.
    bool Commit(const std::vector<vx::PendingWrites::Change>& changes);
    // One transaction over every kept change; the caller holds dbMutex_. `waitMs`: how long to wait
    // for a busy file. Logs, changes health_ and wakes the background writer as the outcome asks.
    Outcome FlushLocked(int waitMs);
    // The background writer: saves kept changes while there are any and the disk is not failing,
    // pausing longer after each attempt that finds the file busy.
    void WriterLoop();
    void WakeWriter();
    // The kept change of a key, when it has one.
    std::optional<vx::PendingWrites::Change> Kept(const std::string& key) const;

    std::unique_ptr<Connection> db_;
    Log& log_;
    bool inMemory_;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    bool traceCommits_ = false;
    long commits_ = 0;

    // dbMutex_ guards db_ and commits_; stateMutex_ guards pending_, health_ and the writer's flags.
    // Never take dbMutex_ while holding stateMutex_.
    mutable std::mutex dbMutex_;
    mutable std::mutex stateMutex_;
    vx::PendingWrites pending_;
    Health health_ = Health::Ok;
    std::function<void(const std::string&)> onFailure_;
    std::condition_variable wake_;
    bool stopWriter_ = false;
    std::thread writer_;
};

}  // namespace vx
