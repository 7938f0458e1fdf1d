#pragma once
// Moving the progress to another device: the whole store (the record under "Save", the language, an
// unfinished opening, everything else the game keeps) exported to one file, and such a file imported
// back in its place.
//
//   ProgressTransfer::Result r = ProgressTransfer::Export(store, data / "store.sqlite", file);
//   ProgressTransfer::Result r = ProgressTransfer::Import(store, data / "store.sqlite", file);
//   if (!r.ok) say r.message (the player: the translation key r.toastKey with r.toastArg)
//
// A file is imported only when it is the game's: an SQLite file (vx::StoreFile::Read refuses any
// other, a damaged one and one from a newer game) whose record under "Save" the game reads as it reads
// the store at start (SaveRecordJson: a record it reads with repairs is taken, and the start that
// follows repairs it and keeps the record as it was under "Save.original", as it would any other).
// The progress it replaces is first exported beside the store, to
// "store.sqlite.before-import-<date>-<time>", so an import never loses what was there.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace ProgressTransfer {

// In the data folder: the store, the folder the game exports to and the one it imports from.
constexpr const char* kStoreFileName = "store.sqlite";
constexpr const char* kExportFolder = "exports";
constexpr const char* kImportFolder = "imports";
constexpr const char* kExtension = ".vexasave";
// How long an export or an import waits for the store to bring what it was given to the disk.
constexpr int kSettleWaitMs = 2000;

struct Result {
    bool ok = false;
    std::string message;   // what was done, or why not, for the log and the command line
    std::string toastKey;  // the same for the player: a translation key, its {0} being toastArg
    std::string toastArg;
    std::filesystem::path file;  // an export: the file written; an import: where the earlier progress is
};

// What a file holds, checked: `entries` is the store it brings when ok.
struct Checked {
    bool ok = false;
    std::string message;
    std::string toastKey;
    std::vector<vx::KeyValueStore::Entry> entries;
};
Checked Check(const std::filesystem::path& file);

// "vexabox-2025-03-01-142530.vexasave": the name an export made at `when` (local time) takes.
std::string ExportName(std::time_t when);
// The newest regular file in `folder` (hidden ones and unfinished ".part" files aside), by its time.
std::optional<std::filesystem::path> Newest(const std::filesystem::path& folder);

// Waits until the store's writes are on the disk, then exports the store file to `target`.
Result Export(vx::KeyValueStore& store, const std::filesystem::path& storeFile,
              const std::filesystem::path& target);
// Checks `source`, exports the current progress beside the store file (when there is any), and makes
// the file's keys the store's whole contents in one write. Nothing changes when a step before that
// write fails; a store that takes the write but cannot bring it to the disk yet saves it later.
Result Import(vx::KeyValueStore& store, const std::filesystem::path& storeFile,
              const std::filesystem::path& source);

// The settings' two buttons, on the game's store and data folder (vx::Svc()). Export writes the progress
// to "<data>/exports/" + ExportName(now). Import reads the newest file in "<data>/imports/" (the folder is
// made when missing, so the player sees where to put one) and, once it is in the store, builds the scene
// again, so the progress is read as at any start. The toast says what came of either, and where.
void ExportFromSettings();
void ImportFromSettings();

}  // namespace ProgressTransfer
