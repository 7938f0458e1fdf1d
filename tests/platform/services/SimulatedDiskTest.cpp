// The simulated disk the power-loss tests stand on: what a cut keeps of unsynced writes, and faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/SimulatedDisk.h"

namespace vx::test {
namespace {

// One file opened through the disk's VFS, written with the raw SQLite file calls.
class DiskFile {
public:
    DiskFile(SimulatedDisk& disk, const char* name) : vfs_(sqlite3_vfs_find(disk.vfsName())) {
        // SQLite leaves the file object's memory to the caller. The VFS keeps its own data behind
        // the sqlite3_file header, so szOsFile bytes are needed, not sizeof(sqlite3_file).
        file_.reset(static_cast<sqlite3_file*>(::operator new(static_cast<std::size_t>(vfs_->szOsFile))));
        EXPECT_EQ(vfs_->xOpen(vfs_, name, file_.get(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // The file is closed while its memory is still there; file_ frees it only after this body has
    // run.
    ~DiskFile() { file_->pMethods->xClose(file_.get()); }
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    int Write(const std::string& bytes, sqlite3_int64 at) {
        return file_->pMethods->xWrite(file_.get(), bytes.data(), static_cast<int>(bytes.size()), at);
    }
    int Sync() { return file_->pMethods->xSync(file_.get(), SQLITE_SYNC_FULL); }

private:
    struct Free {
        // The memory came from a plain operator new, so it goes back the same way, without a
        // delete expression on the type.
        void operator()(sqlite3_file* f) const { ::operator delete(f); }
    };
    sqlite3_vfs* vfs_;
    std::unique_ptr<sqlite3_file, Free> file_;
};

TEST(SimulatedDiskTest, ACutKeepsSyncedBytesAndDropsOrTearsTheRest) {
    const std::string old(2048, 'o');
    const std::string fresh(2048, 'n');
    for (const auto loss : {SimulatedDisk::Loss::DropUnsynced, SimulatedDisk::Loss::TearLastWrite}) {
        SimulatedDisk disk;
        {
            DiskFile file(disk, "/disk/a");
            ASSERT_EQ(file.Write(old, 0), SQLITE_OK);
            ASSERT_EQ(file.Sync(), SQLITE_OK);
            ASSERT_EQ(file.Write(fresh, 2048), SQLITE_OK);  // grows the file
            ASSERT_EQ(file.Write(fresh, 0), SQLITE_OK);     // the last write, torn by a cut
            EXPECT_EQ(disk.Contents("/disk/a"), fresh + fresh) << "programs see every write at once";
            // The count given is the number of operations already done, so the very next one finds
            // the power off.
            disk.CutPowerAfter(disk.operations());
            EXPECT_NE(file.Write(old, 0), SQLITE_OK) << "a dead disk takes nothing more";
        }
        disk.PowerOn(loss);
        if (loss == SimulatedDisk::Loss::DropUnsynced) {
            EXPECT_EQ(disk.Contents("/disk/a"), old);
        } else {
            // The torn write keeps its first half: 1024 of its 2048 bytes are new and the next
            // 1024 are still old. The earlier unsynced write at 2048 survives whole, giving 4096
            // bytes in all.
            EXPECT_EQ(disk.Contents("/disk/a"), std::string(1024, 'n') + std::string(1024, 'o') + fresh);
        }
    }
}

TEST(SimulatedDiskTest, FaultsHitTheOperationsAskedForAndNothingElse) {
    SimulatedDisk disk;
    DiskFile file(disk, "/disk/b");
    // The first number is the operation where failing starts and the second how many fail. Counted
    // from here, write one is operation 1 and passes, write two and the sync are 2 and 3 and fail,
    // and write six is 4 and passes.
    disk.FailOperations(disk.operations() + 2, 2, SQLITE_FULL);
    EXPECT_EQ(file.Write("one", 0), SQLITE_OK);
    EXPECT_EQ(file.Write("two", 3), SQLITE_FULL);
    EXPECT_EQ(file.Sync(), SQLITE_FULL);
    EXPECT_EQ(file.Write("six", 3), SQLITE_OK);
    EXPECT_EQ(disk.failedOperations(), 2);
    EXPECT_EQ(disk.Contents("/disk/b"), "onesix") << "a failed write changes nothing";
}

}  // namespace
}  // namespace vx::test
