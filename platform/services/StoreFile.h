#pragma once
// A store file (the kv table SqliteStore keeps) as one file that can be carried to another device:
// written with SQLite's VACUUM INTO from a read-only connection to the store, so a game that has the
// store open is not disturbed and the copy is a consistent picture of what is committed, never a copy
// of the live file's bytes; and read back, read-only, with every check a file from elsewhere needs.
//
//   std::string error;
//   if (!vx::StoreFile::Export(data / "store.sqlite", data / "exports" / "mine.vexasave", error)) ...
//   const vx::StoreFile::ReadResult read = vx::StoreFile::Read(path);
//   if (read.problem != vx::StoreFile::Problem::None) say read.message;
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace vx::StoreFile {

// Written into an exported file's header (PRAGMA application_id): "VXBX".
constexpr std::int32_t kApplicationId = 0x56584258;
// The layout of an exported file (PRAGMA user_version); a file with a larger number comes from a newer
// game and is refused. A plain store file (0, 0) is read too.
constexpr int kFormat = 1;
// No larger file is read.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Copies the committed contents of the store file `store` into `target`, stamped with kApplicationId
// and kFormat: written to "<target>.part" and renamed over `target` once complete, so a failure never
// leaves half a file; the target's folder is made when missing. False with a message for the player
// (and nothing at `target` changed) when it cannot.
bool Export(const std::filesystem::path& store, const std::filesystem::path& target, std::string& error);

enum class Problem {
    None,
    Missing,       // no such file (or not a regular file)
    Empty,         // a file of no bytes
    TooLarge,      // larger than kMaxFileBytes
    NotSqlite,     // bytes that are not an SQLite database
    Damaged,       // an SQLite file that does not pass its integrity check
    Foreign,       // an SQLite file of another program (another application id, or no kv table)
    FutureFormat,  // exported by a newer game
    Unreadable,    // it cannot be opened or read (permissions, I/O)
};

struct ReadResult {
    Problem problem = Problem::Missing;
    std::string message;  // why, naming the file, for the player; empty when problem is None
    // Every key with what it holds, as KeyValueStore::GetStored gives it, in key order.
    std::vector<std::pair<std::string, KeyValueStore::StoredValue>> rows;
};

// Reads every key of a store or exported file, read-only (nothing beside it is made or changed).
ReadResult Read(const std::filesystem::path& file);

}  // namespace vx::StoreFile
