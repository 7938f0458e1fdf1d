#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
// A write never waits for the disk: it is kept in memory and handed to the store's writer thread,
// which saves and syncs it there. The writer takes every change kept so far in one transaction, so
// the newest value of a key is what reaches the file, and keys written together (one SetMany) reach
// it together. Reads look at the kept changes first and otherwise read the file through a connection
// of their own, so a read never waits for the writer's sync either. Nor is a write ever dropped
// because the disk could not take it:
//   - when another program holds the file, the writer saves the kept writes as soon as it is free;
//     when the changes have waited a few seconds, the held-up listener hears of it once;
//   - when the disk fails (an I/O error, a full disk, a read-only file), the writes stay in memory,
//     the fault is logged once and reported once to the failure listener, and the kept writes are tried
//     again with the next write; the file keeps its last good values meanwhile;
//   - only a write the database itself refuses (a constraint) is dropped, with an error line.
// Until a kept write reaches the file, reads give its value, so the game reads back what it chose.
// LastWrite() and Settled() tell when a write has been tried (see KeyValueStore); Close() brings
// everything to the file and waits for it.
//
// A file that cannot be opened for writing at start (another program holds it, a full disk, a
// read-only folder) is read through a read-only connection: the values stored in it read as they are,
// writes are kept in memory, and the store tries to open it for writing again (with a write, and once a
// second while writes wait) until it can, then saves them. A file that holds bytes but cannot even be
// read is left alone: the store is Unreadable, writes last in memory only and never reach that file,
// and once a second the store looks whether the file can be read; the readable listener hears when it
// can, and Reopen() then switches to it, dropping what was written meanwhile.
// Writes and reads come from one thread (the game's); the writer thread is the store's own.
class SqliteStore : public KeyValueStore {
public:
    // How long opening, reading and closing wait for another program holding the file (writes never
    // wait: they are handed to the background writer).
    static constexpr int kDefaultBusyTimeoutMs = 2000;
    // How long changes wait for a held file before the held-up listener hears of it.
    static constexpr int kHeldNoticeMs = 3000;
    // The pause between two tries at a file that could not be opened for writing, or read.
    static constexpr int kRetryPauseMs = 1000;
    // The largest value the store reads or writes (a larger one reads as the default, logged).
    static constexpr int kMaxValueBytes = 16 << 20;

    // Opens (or creates, with its folder) the store. A file that is not a usable store is moved aside
    // to "<name>.corrupt-<unix time>" with its -wal and -shm, and a fresh one is started. A file that
    // cannot be opened for writing is read as it is and written later (see above); a path that can never
    // be a store file (a folder, a pipe) makes a store in memory for this run. Every such case is logged.
    // Never returns null. `log` must outlive the store.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, Log& log,
                                             int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Closing does what Close(busy timeout) does, unless Close ran.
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
    // The whole batch in one transaction, by the writer. True when it was taken (always, until Close
    // ran; afterwards it is saved at once, and true when it reached the file).
    bool SetMany(const std::vector<Entry>& entries) override;
    // The file's keys and the kept changes' together.
    std::vector<std::string> Keys() const override;
    // One transaction, by the writer, as SetMany.
    bool ReplaceAll(const std::vector<Entry>& entries) override;
    bool Unreadable() const override;
    StoreTrouble Trouble() const override;
    std::uint64_t LastWrite() const override;
    bool Settled(std::uint64_t write) const override;
    bool WaitSettled(int waitMs) override;

    // True while the file cannot be written (it is read-only for now, unreadable, or there is none):
    // what is written lasts in memory until it can be.
    bool InMemory() const;

    // Lets the writer save every kept write, stops it, and brings what is still kept to the file,
    // waiting up to `waitMs` in all while another program holds it (a fault is tried once); `giveUp`,
    // when given, is asked between tries and ends the wait early. Returns how many changes could not be
    // saved (logged as lost). The store still answers reads afterwards; a write made after Close is
    // saved at once by the thread that makes it.
    std::size_t Close(int waitMs, const std::function<bool()>& giveUp = {});
    // Writes accepted but not yet in the file.
    std::size_t WaitingWrites() const;
    // True from a disk fault until a later write succeeds.
    bool WritesFailing() const;
    // The listeners are called on the thread that met the event (the writer's, or the game's while
    // it closes or reopens the store): hand any work on to the game's thread. They are called while the store
    // is busy, so they must not call the store themselves. Called once each time writes start failing, with
    // why and SQLite's message.
    void SetFailureListener(std::function<void(StoreTrouble trouble, const std::string& reason)> listener);
    // Called once when changes have waited `afterMs` for a file another program holds; again only
    // after they were saved and a new hold lasts as long.
    void SetHeldListener(std::function<void()> listener, int afterMs = kHeldNoticeMs);
    // For an Unreadable store: called once when its file can be read again. Call Reopen() then.
    void SetReadableListener(std::function<void()> listener);
    // For an Unreadable store whose file can be read again: opens it (for writing when it can) and
    // drops what was written meanwhile. True when the store now reads its file; false (and nothing
    // changed, the listener armed again) otherwise.
    bool Reopen();
    // With tracing on, every transaction logs "store: saving #N: <keys and values>" before it starts and
    // "store: saved #N" once committed; a string value appears as its Digest. Off by default.
    void TraceCommits(bool on) { traceCommits_ = on; }
    // The 64-bit FNV-1a hash of a value, as 16 hex digits: how traced commits name a string.
    static std::string Digest(std::string_view value);

    // The SQLite handles; defined where they are used.
    struct Connection;

    // How far the store can use its file.
    enum class Access {
        Full,        // read and written
        ReadOnly,    // read through a read-only connection (or none when there is no file yet); writes wait
        Unreadable,  // the file holds what cannot be read: values live in memory, the file is left alone
        Memory,      // the path can never be a store file: values live in memory for this run
    };

private:
    SqliteStore(std::unique_ptr<Connection> connection, Log& log, Access access, StoreTrouble trouble,
                std::filesystem::path file, int busyTimeoutMs);

    enum class Outcome { Saved, Busy, Failed, Refused };
    enum class Health { Ok, Busy, Failing };

    // Keeps the changes and hands them to the writer (after Close: saves every kept change at once,
    // true when these reached the file).
    bool Commit(const std::vector<vx::PendingWrites::Change>& changes);
    // One transaction over every kept change; the caller holds dbMutex_. `waitMs`: how long to wait
    // for a busy file. Logs, changes health_ and wakes the background writer as the outcome asks.
    Outcome FlushLocked(int waitMs);
    // The writer: saves new writes at once (together with every change still kept), then kept changes
    // while the disk is not failing, pausing longer after each attempt that finds the file busy; tries
    // a read-only or unreadable file again once a second. Marks what it tried as settled.
    void WriterLoop();
    bool WriterHasWork() const;  // the caller holds stateMutex_
    void WakeWriter();
    // For a read-only store: tries to open the file for writing, waiting up to `waitMs` for another
    // program; not again within kRetryPauseMs of the last try unless `force`. The caller holds
    // dbMutex_. True when the store can write now.
    bool TryWritableLocked(int waitMs, bool force);
    // Brings the kept writes to the file, trying again while another program holds it, until
    // `waitMs` is spent or `giveUp` says so. True when nothing is left waiting.
    bool FlushWaiting(int waitMs, const std::function<bool()>& giveUp);
    // The kept change of a key, when it has one.
    std::optional<vx::PendingWrites::Change> Kept(const std::string& key) const;
    // Runs `read` with the connection reads use: the reading connection when there is one (it never
    // waits for the writer), otherwise db_ under dbMutex_. `read` gets null when there is no database.
    template <typename Read>
    auto Reading(Read&& read) const;
    // Opens the reading connection beside a file opened for writing (nothing when it cannot).
    void OpenReaderLocked();

    void FoldJournal();
    std::unique_ptr<Connection> db_;
    // A second, read-only connection to the file, for the game's reads while db_ is written; set only
    // while access_ is Full on a file. Guarded by readMutex_, which is taken before dbMutex_ by readers
    // and, briefly, after it when the connection is replaced (readers never hold both).
    std::unique_ptr<Connection> reader_;
    mutable std::mutex readMutex_;
    Log& log_;
    std::filesystem::path file_;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    bool traceCommits_ = false;
    long commits_ = 0;
    std::chrono::steady_clock::time_point nextWritableTry_{};
    bool closed_ = false;
    std::size_t lostAtClose_ = 0;  // what Close could not save (logged then)

    // dbMutex_ guards db_, commits_ and nextWritableTry_; stateMutex_ guards pending_, health_, the
    // listeners and the writer's flags. access_ and trouble_ change with both held. Never take dbMutex_
    // while holding stateMutex_.
    mutable std::mutex dbMutex_;
    mutable std::mutex stateMutex_;
    Access access_;
    StoreTrouble trouble_;                              // why access_ is not Full
    StoreTrouble failingTrouble_ = StoreTrouble::None;  // why writes fail (health_ Failing)
    vx::PendingWrites pending_;
    Health health_ = Health::Ok;
    std::chrono::steady_clock::time_point busySince_{};
    bool heldTold_ = false;
    bool readableTold_ = false;
    int heldNoticeMs_ = kHeldNoticeMs;
    std::function<void(StoreTrouble, const std::string&)> onFailure_;
    std::function<void()> onHeld_;
    std::function<void()> onReadable_;
    std::condition_variable wake_;
    bool stopWriter_ = false;
    std::uint64_t written_ = 0;  // writes accepted so far
    std::uint64_t settled_ = 0;  // writes the writer has tried (see Settled)
    std::condition_variable settledChanged_;
    std::thread writer_;
};

// The URI that opens the file at `path` as it stands: "file:" and its absolute path with every byte
// outside the unreserved set and "/" escaped, with immutable=1, so SQLite reads it without locks and
// makes no index or journal beside it.
std::string UnchangingUri(const std::filesystem::path& path);

}  // namespace vx
