/*
 * Implements an SQLite VFS whose files live in memory, so that tests can cut the power, fail
 * chosen operations or hold syncs at an exact point. SQLite enters through the callbacks in
 * DiskCalls, which find their disk through the VFS or the open handle and work on its file table
 * under one mutex. Writes, truncations, syncs and deletions pass through Begin, which numbers them
 * and decides whether they fail. Each file keeps what programs read apart from what has been
 * synced, and PowerOn rebuilds the first from the second after a cut.
 */
#include "tests/support/SimulatedDisk.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace vx::test {

// The content and locks of one file, shared by the handles open on it. Handles own it jointly with
// the file table, so a file deleted while open stays usable until its last handle closes.
struct SimulatedDisk::File {
    // One change since the last sync, in the order it was made; `seq` orders changes across files.
    struct Change {
        // The operation number given by Begin. Since each counted operation has its own number,
        // PowerOn can find the latest write on the whole disk.
        long seq;
        bool truncate;
        sqlite3_int64 offset;  // write: where; truncate: the new size
        std::string bytes;
    };

    // Changes show here at once, so every handle on the file sees them before any sync.
    std::string current;  // what programs read
    std::string durable;  // what survives a power cut
    std::vector<Change> unsynced;

    // Database-file locks, as SQLite's levels (shared readers, one reserved, one pending, one exclusive).
    int shared = 0;
    // The lock holders are compared by address and never followed.
    const Handle* reserved = nullptr;
    const Handle* pending = nullptr;
    const Handle* exclusive = nullptr;
};

// The shared memory that SQLite's write-ahead log uses for its index, one per file name. Regions
// are allocated separately, so addresses already handed to SQLite stay valid when the list grows.
struct SimulatedDisk::Shm {
    static constexpr int kSlots = SQLITE_SHM_NLOCK;
    std::vector<std::unique_ptr<char[]>> regions;
    // Counts handles and not calls: ShmMap raises it only on a handle's first mapping.
    int users = 0;
    // For each lock slot, the number of handles holding it shared; the array below names the one
    // holding it exclusively.
    int shared[kSlots] = {};
    const Handle* exclusive[kSlots] = {};
};

// An open file as SQLite sees it. SQLite provides the memory, szOsFile bytes of it, so the object
// is built in place by Open and destroyed by hand in Close.
struct SimulatedDisk::Handle {
    sqlite3_file base;  // first, as SQLite requires
    SimulatedDisk* disk;
    std::string name;
    std::shared_ptr<File> file;
    bool deleteOnClose;
    int lock = SQLITE_LOCK_NONE;
    std::shared_ptr<Shm> shm;
    // One bit for each slot this handle holds, so a repeated request does not count twice and a
    // release gives back no more than was taken.
    unsigned shmShared = 0;
    unsigned shmExclusive = 0;
};

namespace {

// Numbers the disks so that each registers under its own name; atomic because disks may be made on
// several threads.
std::atomic<int> disksMade{0};
// The unit in which PowerOn tears a write. It is separate from the size that SectorSize reports to
// SQLite.
constexpr int kSectorBytes = 512;

}  // namespace

// The SQLite callbacks. Each takes the disk's mutex for its whole run.
struct DiskCalls {
    using Handle = SimulatedDisk::Handle;
    using File = SimulatedDisk::File;

    // The cast is valid because `base` is the first member of Handle.
    static Handle& H(sqlite3_file* f) { return *reinterpret_cast<Handle*>(f); }
    static SimulatedDisk& D(sqlite3_vfs* vfs) { return *static_cast<SimulatedDisk*>(vfs->pAppData); }

    // Gives back the slots this handle holds but leaves the mapping and its user count to the
    // caller. The disk's mutex must be held.
    static void ReleaseShm(Handle& h) {
        if (!h.shm) {
            return;
        }
        for (int i = 0; i < SimulatedDisk::Shm::kSlots; ++i) {
            if ((h.shmShared & (1u << i)) != 0) {
                --h.shm->shared[i];
            }
            if (h.shm->exclusive[i] == &h) {
                h.shm->exclusive[i] = nullptr;
            }
        }
        h.shmShared = h.shmExclusive = 0;
    }

    // Drops whatever lock level the handle has. Any level from shared upwards includes one count
    // in `shared`, so that count goes down once whichever level was reached. The disk's mutex must
    // be held.
    static void ReleaseLocks(Handle& h) {
        File& f = *h.file;
        if (f.reserved == &h) f.reserved = nullptr;
        if (f.pending == &h) f.pending = nullptr;
        if (f.exclusive == &h) f.exclusive = nullptr;
        if (h.lock >= SQLITE_LOCK_SHARED) --f.shared;
        h.lock = SQLITE_LOCK_NONE;
    }

    // Closing is not a counted operation and works with the power off, so a test can close its
    // connections after a cut.
    static int Close(sqlite3_file* f) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        {
            std::lock_guard<std::mutex> lock(disk.mutex_);
            ReleaseLocks(h);
            if (h.shm) {
                ReleaseShm(h);
                --h.shm->users;
                h.shm.reset();
            }
            if (h.deleteOnClose) {
                // The name may have been deleted and created anew since this handle was opened;
                // the entry is erased only if it is still the same file.
                auto it = disk.files_.find(h.name);
                if (it != disk.files_.end() && it->second == h.file) {
                    disk.files_.erase(it);
                }
            }
        }
        h.~Handle();
        return SQLITE_OK;
    }

    // Reads are not counted, so they do not shift the operation numbers a test aims at, but they
    // fail once the power is off.
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        if (h.disk->operations_ > h.disk->powerCutAfter_) {
            return SQLITE_IOERR_READ;
        }
        const std::string& bytes = h.file->current;
        const sqlite3_int64 size = static_cast<sqlite3_int64>(bytes.size());
        const sqlite3_int64 have = offset >= size ? 0 : std::min<sqlite3_int64>(amount, size - offset);
        if (have > 0) {
            std::memcpy(out, bytes.data() + offset, static_cast<std::size_t>(have));
        }
        // SQLite relies on the missing part of a short read being zeroed. Reading 100 bytes at
        // offset 50 of an 80-byte file gives 30 bytes, 70 zeros and SQLITE_IOERR_SHORT_READ.
        if (have < amount) {
            std::memset(static_cast<char*>(out) + have, 0, static_cast<std::size_t>(amount - have));
            return SQLITE_IOERR_SHORT_READ;
        }
        return SQLITE_OK;
    }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        std::lock_guard<std::mutex> lock(disk.mutex_);
        // Begin comes before any change, so a failed write leaves the content and the list of
        // changes as they were.
        if (const int rc = disk.Begin(SQLITE_IOERR_WRITE); rc != SQLITE_OK) {
            return rc;
        }
        std::string& bytes = h.file->current;
        const auto end = static_cast<std::size_t>(offset + amount);
        // Writing past the end fills the gap with zeros, as a sparse file would read.
        if (bytes.size() < end) {
            bytes.resize(end, '\0');
        }
        std::memcpy(bytes.data() + offset, data, static_cast<std::size_t>(amount));
        h.file->unsynced.push_back(
            {disk.operations_, false, offset, std::string(static_cast<const char*>(data), amount)});
        return SQLITE_OK;
    }

    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        std::lock_guard<std::mutex> lock(disk.mutex_);
        if (const int rc = disk.Begin(SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) {
            return rc;
        }
        // Truncation shortens and never lengthens. PowerOn applies the same rule when it replays
        // the change.
        if (static_cast<sqlite3_int64>(h.file->current.size()) > size) {
            h.file->current.resize(static_cast<std::size_t>(size));
        }
        h.file->unsynced.push_back({disk.operations_, true, size, {}});
        return SQLITE_OK;
    }

    static int Sync(sqlite3_file* f, int) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        // A unique_lock because the wait below has to let go of the mutex; otherwise no other
        // callback could run, nor could ReleaseSyncs.
        std::unique_lock<std::mutex> lock(disk.mutex_);
        if (disk.holdSyncs_) {
            // The disk is slow to sync: the caller waits, everyone else's I/O goes on.
            ++disk.syncsWaiting_;
            disk.syncsReleased_.wait(lock, [&disk] { return !disk.holdSyncs_; });
            --disk.syncsWaiting_;
        }
        // The sync gets its number after the wait, so operations made meanwhile come before it,
        // and a power cut set during the hold applies to it.
        if (const int rc = disk.Begin(SQLITE_IOERR_FSYNC); rc != SQLITE_OK) {
            return rc;
        }
        // Copies the content as it is now, including writes that arrived while this sync was
        // waiting. Other files keep their unsynced changes.
        h.file->durable = h.file->current;
        h.file->unsynced.clear();
        return SQLITE_OK;
    }

    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        *size = static_cast<sqlite3_int64>(h.file->current.size());
        return SQLITE_OK;
    }

    // Raises the handle's lock without waiting: a conflict returns SQLITE_BUSY and SQLite decides
    // whether to retry.
    static int Lock(sqlite3_file* f, int level) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        File& file = *h.file;
        if (h.lock >= level) {
            return SQLITE_OK;
        }
        auto other = [&h](const Handle* holder) { return holder != nullptr && holder != &h; };
        if (level == SQLITE_LOCK_SHARED) {
            if (other(file.exclusive) || other(file.pending)) {
                return SQLITE_BUSY;
            }
            ++file.shared;
            h.lock = SQLITE_LOCK_SHARED;
        } else if (level == SQLITE_LOCK_RESERVED) {
            // Readers do not stand in the way of a reservation; only another handle's reservation
            // does.
            if (other(file.reserved)) {
                return SQLITE_BUSY;
            }
            file.reserved = &h;
            h.lock = SQLITE_LOCK_RESERVED;
        } else {
            if (other(file.pending) || other(file.exclusive)) {
                return SQLITE_BUSY;
            }
            // Pending is kept even when the call returns busy. With two readers, `shared` is 2, so
            // the one asking for exclusive gets pending and SQLITE_BUSY; once the other leaves,
            // `shared` is 1, its own count, and a second try succeeds.
            file.pending = &h;
            h.lock = SQLITE_LOCK_PENDING;
            if (file.shared > 1) {
                return SQLITE_BUSY;  // readers are still there; new ones are kept out meanwhile
            }
            file.exclusive = &h;
            h.lock = SQLITE_LOCK_EXCLUSIVE;
        }
        return SQLITE_OK;
    }

    // SQLite unlocks to shared or to none, so any real step down gives up the reserved, pending
    // and exclusive locks together. The shared count goes down only on the way to none.
    static int Unlock(sqlite3_file* f, int level) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        if (h.lock <= level) {
            return SQLITE_OK;
        }
        File& file = *h.file;
        if (file.reserved == &h) file.reserved = nullptr;
        if (file.pending == &h) file.pending = nullptr;
        if (file.exclusive == &h) file.exclusive = nullptr;
        if (level == SQLITE_LOCK_NONE) {
            --file.shared;
        }
        h.lock = level;
        return SQLITE_OK;
    }

    // Counts a lock held by the asking handle as well as one held by others.
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        const File& file = *h.file;
        *out = file.reserved != nullptr || file.pending != nullptr || file.exclusive != nullptr;
        return SQLITE_OK;
    }

    // SQLITE_NOTFOUND tells SQLite that the request is not handled here, so it goes on with its
    // default behaviour.
    static int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    static int SectorSize(sqlite3_file*) { return 4096; }
    // Promises that a power cut during a write leaves the bytes outside its range alone. PowerOn
    // keeps to this by copying within the range of each write.
    static int DeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

    static int ShmMap(sqlite3_file* f, int region, int regionBytes, int extend, void volatile** out) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        std::lock_guard<std::mutex> lock(disk.mutex_);
        // The first mapping attaches the handle to the memory kept under its file name, creating
        // it if needed, so handles on the same file see the same regions.
        if (!h.shm) {
            std::shared_ptr<SimulatedDisk::Shm>& shared = disk.shm_[h.name];
            if (!shared) {
                shared = std::make_shared<SimulatedDisk::Shm>();
            }
            h.shm = shared;
            ++h.shm->users;
        }
        auto& regions = h.shm->regions;
        // Without `extend`, a region that does not exist yet is reported as a null address with
        // SQLITE_OK, which SQLite takes as "not there yet" and not as an error.
        if (static_cast<std::size_t>(region) >= regions.size()) {
            if (extend == 0) {
                *out = nullptr;
                return SQLITE_OK;
            }
            // Fills in the regions before the requested one too: asking for region 2 of an empty
            // list creates 0, 1 and 2.
            while (regions.size() <= static_cast<std::size_t>(region)) {
                regions.push_back(std::make_unique<char[]>(static_cast<std::size_t>(regionBytes)));
                std::memset(regions.back().get(), 0, static_cast<std::size_t>(regionBytes));
            }
        }
        *out = regions[static_cast<std::size_t>(region)].get();
        return SQLITE_OK;
    }

    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        Handle& h = H(f);
        std::lock_guard<std::mutex> lock(h.disk->mutex_);
        if (!h.shm) {
            return SQLITE_IOERR_SHMLOCK;
        }
        SimulatedDisk::Shm& shm = *h.shm;
        const bool take = (flags & SQLITE_SHM_LOCK) != 0;
        const bool exclusive = (flags & SQLITE_SHM_EXCLUSIVE) != 0;
        // Releasing goes by what the handle really holds, so slots it does not hold are passed
        // over.
        if (!take) {
            for (int i = offset; i < offset + n; ++i) {
                const unsigned bit = 1u << i;
                if ((h.shmShared & bit) != 0) {
                    --shm.shared[i];
                    h.shmShared &= ~bit;
                }
                if (shm.exclusive[i] == &h) {
                    shm.exclusive[i] = nullptr;
                    h.shmExclusive &= ~bit;
                }
            }
            return SQLITE_OK;
        }
        // Checks the whole range before taking anything, so a busy slot leaves the earlier ones
        // untouched.
        for (int i = offset; i < offset + n; ++i) {
            const unsigned bit = 1u << i;
            if (shm.exclusive[i] != nullptr && shm.exclusive[i] != &h) {
                return SQLITE_BUSY;
            }
            // The handle's own shared hold does not block it: a count of 1 that is its own leaves
            // 0 and passes, while a count of 2 leaves 1 and is busy.
            if (exclusive && shm.shared[i] - ((h.shmShared & bit) != 0 ? 1 : 0) > 0) {
                return SQLITE_BUSY;
            }
        }
        for (int i = offset; i < offset + n; ++i) {
            const unsigned bit = 1u << i;
            if (exclusive) {
                shm.exclusive[i] = &h;
                h.shmExclusive |= bit;
            } else if ((h.shmShared & bit) == 0) {
                ++shm.shared[i];
                h.shmShared |= bit;
            }
        }
        return SQLITE_OK;
    }

    static void ShmBarrier(sqlite3_file*) { std::atomic_thread_fence(std::memory_order_seq_cst); }

    static int ShmUnmap(sqlite3_file* f, int deleteIt) {
        Handle& h = H(f);
        SimulatedDisk& disk = *h.disk;
        std::lock_guard<std::mutex> lock(disk.mutex_);
        if (!h.shm) {
            return SQLITE_OK;
        }
        ReleaseShm(h);
        // If the last user leaves without asking for deletion, the memory stays under its name and
        // the next handle to map it finds the old content.
        if (--h.shm->users == 0 && deleteIt != 0) {
            disk.shm_.erase(h.name);
        }
        h.shm.reset();
        return SQLITE_OK;
    }

    // Version 2 of the table covers the shared-memory calls. The two null entries at the end are
    // the memory-mapping calls of version 3, which SQLite does not use at this version.
    static const sqlite3_io_methods* Methods() {
        static const sqlite3_io_methods methods = {
            2,
            Close,
            Read,
            Write,
            Truncate,
            Sync,
            FileSize,
            Lock,
            Unlock,
            CheckReservedLock,
            FileControl,
            SectorSize,
            DeviceCharacteristics,
            ShmMap,
            ShmLock,
            ShmBarrier,
            ShmUnmap,
            nullptr,
            nullptr,
        };
        return &methods;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
        SimulatedDisk& disk = D(vfs);
        // SQLite calls Close after a failed open if the methods are set, so they stay null until a
        // Handle has been built.
        out->pMethods = nullptr;
        std::lock_guard<std::mutex> lock(disk.mutex_);
        // Opening is not counted, but it fails while the power is off.
        if (disk.operations_ > disk.powerCutAfter_) {
            return SQLITE_CANTOPEN;
        }
        // SQLite passes no name for a temporary file. It gets a numbered one, "temporary-1" first,
        // and is removed when it is closed.
        std::string path = name != nullptr ? name : "temporary-" + std::to_string(++disk.temporaries_);
        auto it = disk.files_.find(path);
        if (it == disk.files_.end()) {
            if ((flags & SQLITE_OPEN_CREATE) == 0) {
                return SQLITE_CANTOPEN;
            }
            it = disk.files_.emplace(path, std::make_shared<File>()).first;
        } else if ((flags & SQLITE_OPEN_EXCLUSIVE) != 0) {
            return SQLITE_CANTOPEN;
        }
        auto* h = new (out) Handle{
            {},
            &disk,
            std::move(path),
            it->second,
            name == nullptr || (flags & SQLITE_OPEN_DELETEONCLOSE) != 0,
        };
        h->base.pMethods = Methods();
        if (outFlags != nullptr) {
            *outFlags = flags;
        }
        return SQLITE_OK;
    }

    // Takes the name out of the table at once. A deletion needs no sync here and is not undone by
    // a power cut.
    static int Delete(sqlite3_vfs* vfs, const char* name, int) {
        SimulatedDisk& disk = D(vfs);
        std::lock_guard<std::mutex> lock(disk.mutex_);
        if (const int rc = disk.Begin(SQLITE_IOERR_DELETE); rc != SQLITE_OK) {
            return rc;
        }
        return disk.files_.erase(name) != 0 ? SQLITE_OK : SQLITE_IOERR_DELETE_NOENT;
    }

    static int Access(sqlite3_vfs* vfs, const char* name, int, int* out) {
        SimulatedDisk& disk = D(vfs);
        std::lock_guard<std::mutex> lock(disk.mutex_);
        const auto it = disk.files_.find(name);
        // As on a real disk here, an empty file counts as absent.
        *out = it != disk.files_.end() && !it->second->current.empty();
        return SQLITE_OK;
    }

    // Names are used exactly as given, with no directory added, so two spellings of a path are two
    // files. The length check leaves room for the closing zero.
    static int FullPathname(sqlite3_vfs*, const char* name, int outBytes, char* out) {
        const std::size_t length = std::strlen(name);
        if (length + 1 > static_cast<std::size_t>(outBytes)) {
            return SQLITE_CANTOPEN;
        }
        std::memcpy(out, name, length + 1);
        return SQLITE_OK;
    }

    // Library loading, randomness, sleeping and the clock do not touch the files, so they are
    // passed on to SQLite's own Unix VFS.
    static sqlite3_vfs* Base() { return sqlite3_vfs_find("unix"); }
    static void* DlOpen(sqlite3_vfs*, const char* file) { return Base()->xDlOpen(Base(), file); }
    static void DlError(sqlite3_vfs*, int bytes, char* out) { Base()->xDlError(Base(), bytes, out); }
    static void (*DlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
        return Base()->xDlSym(Base(), lib, sym);
    }
    static void DlClose(sqlite3_vfs*, void* lib) { Base()->xDlClose(Base(), lib); }
    static int Randomness(sqlite3_vfs*, int bytes, char* out) {
        return Base()->xRandomness(Base(), bytes, out);
    }
    static int Sleep(sqlite3_vfs*, int micros) { return Base()->xSleep(Base(), micros); }
    static int CurrentTime(sqlite3_vfs*, double* out) { return Base()->xCurrentTime(Base(), out); }
    static int GetLastError(sqlite3_vfs*, int, char*) { return 0; }
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
        return Base()->xCurrentTimeInt64(Base(), out);
    }
};

// SQLite keeps the addresses of vfs_ and of the name's characters, so both must stay in place
// while the disk is registered. Version 2 makes the 64-bit clock call available. The final 0
// registers the disk without making it the default.
SimulatedDisk::SimulatedDisk() : name_("vx-simulated-disk-" + std::to_string(++disksMade)) {
    vfs_.iVersion = 2;
    vfs_.szOsFile = sizeof(Handle);
    vfs_.mxPathname = 1024;
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = DiskCalls::Open;
    vfs_.xDelete = DiskCalls::Delete;
    vfs_.xAccess = DiskCalls::Access;
    vfs_.xFullPathname = DiskCalls::FullPathname;
    vfs_.xDlOpen = DiskCalls::DlOpen;
    vfs_.xDlError = DiskCalls::DlError;
    vfs_.xDlSym = DiskCalls::DlSym;
    vfs_.xDlClose = DiskCalls::DlClose;
    vfs_.xRandomness = DiskCalls::Randomness;
    vfs_.xSleep = DiskCalls::Sleep;
    vfs_.xCurrentTime = DiskCalls::CurrentTime;
    vfs_.xGetLastError = DiskCalls::GetLastError;
    vfs_.xCurrentTimeInt64 = DiskCalls::CurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 0);
}

// Connections on this disk must be closed first, because open handles point back to it.
SimulatedDisk::~SimulatedDisk() {
    sqlite3_vfs_unregister(&vfs_);
}

// Makes the disk the default for connections that name no VFS and remembers the one it replaces.
// Nested uses must end in reverse order for the right default to return.
SimulatedDisk::AsDefault::AsDefault(SimulatedDisk& disk) : previous_(sqlite3_vfs_find(nullptr)), disk_(disk) {
    sqlite3_vfs_register(&disk_.vfs_, 1);
}

SimulatedDisk::AsDefault::~AsDefault() {
    sqlite3_vfs_register(previous_, 1);
}

// Numbers an operation and returns SQLITE_OK or the error it must fail with. The caller holds the
// mutex. A refused operation still uses up a number, so once the limit is passed the power stays
// off until the limit is raised.
int SimulatedDisk::Begin(int powerCode) {
    ++operations_;
    if (operations_ > powerCutAfter_) {
        return powerCode;
    }
    // With failFrom_ 5 and failCount_ 2, operations 5 and 6 fail and 7 succeeds, since 7 - 5 is
    // not below 2. Subtracting avoids the overflow that adding a very large count to the start
    // could cause.
    if (failCount_ > 0 && operations_ >= failFrom_ && operations_ - failFrom_ < failCount_) {
        ++failed_;
        return failCode_;
    }
    return SQLITE_OK;
}

void SimulatedDisk::HoldSyncs() {
    std::lock_guard<std::mutex> lock(mutex_);
    holdSyncs_ = true;
}

void SimulatedDisk::ReleaseSyncs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holdSyncs_ = false;
    }
    // Wakes every waiting sync, after the mutex is released so that they can take it.
    syncsReleased_.notify_all();
}

int SimulatedDisk::syncsWaiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncsWaiting_;
}

long SimulatedDisk::operations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return operations_;
}

// `n` is counted from the disk's creation and not from this call. With n = 10, operation 10 still
// succeeds and 11 fails; an `n` below the present count turns the power off at once.
void SimulatedDisk::CutPowerAfter(long n) {
    std::lock_guard<std::mutex> lock(mutex_);
    powerCutAfter_ = n;
}

bool SimulatedDisk::powerIsOff() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return operations_ > powerCutAfter_;
}

// Each file restarts from its synced content. With TearLastWrite its unsynced changes are replayed
// in order as well, and the latest write on the disk arrives only in part. The operation count and
// any planned failures carry on unchanged.
void SimulatedDisk::PowerOn(Loss loss) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Operation numbers start at 1, so -1 matches no change if there is no unsynced write.
    long lastWrite = -1;
    if (loss == Loss::TearLastWrite) {
        for (const auto& [path, file] : files_) {
            for (const File::Change& c : file->unsynced) {
                if (!c.truncate) lastWrite = std::max(lastWrite, c.seq);
            }
        }
    }
    for (auto& [path, file] : files_) {
        std::string bytes = file->durable;
        if (loss == Loss::TearLastWrite) {
            for (const File::Change& c : file->unsynced) {
                if (c.truncate) {
                    if (static_cast<sqlite3_int64>(bytes.size()) > c.offset) {
                        bytes.resize(static_cast<std::size_t>(c.offset));
                    }
                    continue;
                }
                std::size_t landed = c.bytes.size();
                if (c.seq == lastWrite) {
                    // Half of the whole sectors arrive: 4096 bytes are 8 sectors, of which 4 land,
                    // or 2048 bytes; 1536 bytes are 3, of which 1 lands. A write below 1024 bytes
                    // is lost entirely.
                    landed = c.bytes.size() / kSectorBytes / 2 * kSectorBytes;
                }
                const auto end = static_cast<std::size_t>(c.offset) + c.bytes.size();
                if (bytes.size() < end) {
                    bytes.resize(end, '\0');  // the file grew; the sectors that did not arrive read as zeros
                }
                // Where the file did not have to grow, the sectors that did not arrive keep their
                // earlier content.
                std::memcpy(bytes.data() + c.offset, c.bytes.data(), landed);
            }
        }
        // What survived is now the synced state too, so a second power cut starts from here.
        file->current = file->durable = std::move(bytes);
        file->unsynced.clear();
        // Locks and shared memory exist only while the machine runs, so they go with the power.
        file->shared = 0;
        file->reserved = file->pending = file->exclusive = nullptr;
    }
    shm_.clear();
    powerCutAfter_ = LONG_MAX;
}

// Plans `count` failures starting at operation `n`, numbered from the disk's creation. A new call
// replaces the earlier plan, and a count of 0 cancels it.
void SimulatedDisk::FailOperations(long n, long count, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    failFrom_ = n;
    failCount_ = count;
    failCode_ = code;
}

// Counts the planned failures that took place; operations refused because the power was off are
// not included.
long SimulatedDisk::failedOperations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

// Gives the content as programs read it, synced or not. A missing file and an empty one both give
// an empty string; Exists tells them apart.
std::string SimulatedDisk::Contents(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(path);
    return it == files_.end() ? std::string() : it->second->current;
}

bool SimulatedDisk::Exists(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.count(path) != 0;
}

}  // namespace vx::test
