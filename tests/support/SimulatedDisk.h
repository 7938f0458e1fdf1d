#pragma once
// An in-memory disk for SQLite, for tests of what the store does when the machine loses power or the
// disk fails. It registers itself as an SQLite VFS; a store opened while it is the default VFS keeps
// its files here instead of on the real file system.
//
// The disk keeps two pictures of every file: what programs see (every write applied at once) and what
// would survive a power cut (the file as of its last sync). Writes, syncs, truncations and deletions
// are numbered I/O operations, so a test can stop the world at any one of them:
//
//   test::SimulatedDisk disk;
//   test::SimulatedDisk::AsDefault use(disk);
//   auto store = SqliteStore::Open(path, log);
//   disk.CutPowerAfter(17);            // operation 18 and every later one fails, as a dead disk would
//   ... writes ...
//   store.reset();                     // the program is gone
//   disk.PowerOn(Loss::DropUnsynced);  // the files hold what was synced, nothing more
//   store = SqliteStore::Open(path, log);
//
// Faults are the other tool: FailOperations(n, count, code) makes operations n .. n+count-1 fail with
// an SQLite error code (SQLITE_IOERR_WRITE, SQLITE_FULL, ...) and leaves the disk working afterwards.
//
// File creation and deletion take effect at once and survive a power cut. Shared memory (the -shm
// index) is memory, so a power cut loses it. Locks work between the connections of this process.
// Safe to use from several threads (one mutex covers the disk). The disk must outlive every
// connection opened on it.
#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vx::test {

class SimulatedDisk {
public:
    // What a power cut does to the writes since each file's last sync.
    enum class Loss {
        DropUnsynced,   // none of them reached the disk
        TearLastWrite,  // all of them did, except the last, of which only the first half of its
                        // sectors arrived (a write of one sector or less did not arrive at all)
    };

    SimulatedDisk();
    ~SimulatedDisk();
    SimulatedDisk(const SimulatedDisk&) = delete;
    SimulatedDisk& operator=(const SimulatedDisk&) = delete;

    // The VFS name to pass to sqlite3_open_v2.
    const char* vfsName() const { return name_.c_str(); }

    // Makes the disk SQLite's default VFS for a scope (so code that opens files by name uses it).
    class AsDefault {
    public:
        explicit AsDefault(SimulatedDisk& disk);
        ~AsDefault();
        AsDefault(const AsDefault&) = delete;
        AsDefault& operator=(const AsDefault&) = delete;

    private:
        sqlite3_vfs* previous_;
        SimulatedDisk& disk_;
    };

    // I/O operations (writes, syncs, truncations, deletions) done so far.
    long operations() const;
    // Operation n+1 and every later one fail with SQLITE_IOERR until PowerOn.
    void CutPowerAfter(long n);
    bool powerIsOff() const;
    // Brings every file back as a power cut leaves it, forgets shared memory, and lets I/O work again.
    // Connections must be closed before.
    void PowerOn(Loss loss);

    // Operations n .. n+count-1 (counted from 1) fail with `code`; writes do not change the file.
    void FailOperations(long n, long count, int code);
    // How many operations a fault made fail so far.
    long failedOperations() const;

    // From HoldSyncs until ReleaseSyncs every sync waits (as a slow disk makes it wait) while every
    // other operation goes on; syncsWaiting() says how many syncs wait right now.
    void HoldSyncs();
    void ReleaseSyncs();
    int syncsWaiting() const;

    // The bytes programs see in a file (empty when it does not exist).
    std::string Contents(const std::string& path) const;
    bool Exists(const std::string& path) const;

    // The SQLite side; defined in the .cpp.
    struct File;
    struct Handle;
    struct Shm;

private:
    friend struct DiskCalls;

    // Counts one operation; returns the error it must fail with, or SQLITE_OK. `powerCode` is what a
    // dead disk answers for this kind of operation.
    int Begin(int powerCode);

    sqlite3_vfs vfs_{};
    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable syncsReleased_;
    bool holdSyncs_ = false;
    int syncsWaiting_ = 0;
    std::map<std::string, std::shared_ptr<File>> files_;
    std::map<std::string, std::shared_ptr<Shm>> shm_;
    long operations_ = 0;
    long powerCutAfter_ = LONG_MAX;
    long failFrom_ = 0;
    long failCount_ = 0;
    int failCode_ = SQLITE_OK;
    long failed_ = 0;
    long temporaries_ = 0;
};

}  // namespace vx::test
