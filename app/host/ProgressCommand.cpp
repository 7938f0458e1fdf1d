/*
 * Runs one export or import of saved progress from the command line and turns the outcome into an
 * exit status. Arguments are read in full before any work starts. An export then goes straight
 * from the store file to the named file, without taking the folder lock. An import follows a fixed
 * order: check the file, take the lock, open the store, import, close, and success is reported
 * only after the close.
 */
#include "app/host/ProgressCommand.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/ProgressTransfer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "platform/services/StoreFile.h"

namespace vxapp {

namespace fs = std::filesystem;

namespace {

constexpr int kExitRefused = 2;
constexpr int kExitFolderHeld = 4;
// How long an import waits for the store to take the progress before it gives up on it.
constexpr int kCloseWaitMs = 10'000;

// Returns the refusal status, so a caller can print the reason and leave in one statement. The
// tool name is a view that need not end in a null, hence the explicit lengths.
int Usage(std::string_view tool, std::FILE* err, const std::string& why) {
    std::fprintf(err, "vexabox %.*s: %s\nusage: vexabox %.*s FILE [--data-dir DIR]\n",
                 static_cast<int>(tool.size()), tool.data(), why.c_str(), static_cast<int>(tool.size()),
                 tool.data());
    return kExitRefused;
}

}  // namespace

int RunProgressCommand(std::string_view tool, const std::vector<std::string>& args, std::FILE* out,
                       std::FILE* err) {
    fs::path file;
    fs::path data;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fprintf(out, "usage: vexabox %.*s FILE [--data-dir DIR]\n", static_cast<int>(tool.size()),
                         tool.data());
            return 0;
        }
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Usage(tool, err, "--data-dir needs a folder");
            // Steps over the value so the loop does not take it for FILE: with "a --data-dir d", i
            // goes from 1 to 2 here and the loop ends at 3. A repeated option replaces the earlier
            // folder.
            data = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage(tool, err, "unknown option " + args[i]);
        } else if (!file.empty() || args[i].empty()) {
            return Usage(tool, err, args[i].empty() ? "the file name is empty" : "one file only");
        } else {
            file = args[i];
        }
    }
    if (file.empty()) return Usage(tool, err, "no file given");
    if (data.empty()) data = vx::DefaultDataFolder();
    // What the game writes is the player's alone (see DataFolder.h).
    ::umask(077);
    const fs::path storeFile = data / ProgressTransfer::kStoreFileName;

    if (tool == "export") {
        std::string why;
        if (!vx::StoreFile::Export(storeFile, file, why)) {
            std::fprintf(err, "vexabox export: the progress could not be exported: %s\n", why.c_str());
            return kExitRefused;
        }
        std::fprintf(out, "the progress is exported to %s\n", file.string().c_str());
        return 0;
    }

    // Checked before anything in the data folder is touched.
    const ProgressTransfer::Checked checked = ProgressTransfer::Check(file);
    if (!checked.ok) {
        std::fprintf(err, "vexabox import: nothing imported: %s\n", checked.message.c_str());
        return kExitRefused;
    }
    std::string why;
    vx::CreatePrivateFolder(data, why);
    // Declared before the log and the store, so it is destroyed after both and the folder stays
    // held until they are gone, on each return below.
    vx::DataFolderLock lock(data);
    if (lock.status() == vx::DataFolderLock::Status::HeldElsewhere) {
        std::fprintf(err, "vexabox import: %s\n", lock.message().c_str());
        return kExitFolderHeld;
    }
    if (lock.status() != vx::DataFolderLock::Status::Held) {
        std::fprintf(err, "vexabox import: nothing imported: %s\n", lock.message().c_str());
        return kExitRefused;
    }
    vx::FileLog log(data / "vexabox.log");
    auto store = vx::SqliteStore::Open(storeFile, log);
    const ProgressTransfer::Result result = ProgressTransfer::Import(*store, storeFile, file);
    log.Info("vexabox import: " + result.message);
    // Close also runs after a refused import. A successful import still counts as failed if
    // changes remain unsaved when the wait ends.
    const std::size_t lost = store->Close(kCloseWaitMs);
    if (!result.ok || lost > 0) {
        std::fprintf(err, "vexabox import: %s\n",
                     result.ok ? "the imported progress could not be saved (see vexabox.log)"
                               : result.message.c_str());
        return kExitRefused;
    }
    std::fprintf(out, "%s\n", result.message.c_str());
    return 0;
}

}  // namespace vxapp
