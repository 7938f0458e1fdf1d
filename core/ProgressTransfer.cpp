/*
 * Copies the store to a file and takes such a file back, each outcome carried in a Result with one
 * text for the log and one key for the player's toast. Export and Import work on the store and
 * paths they are given; the two settings functions take these from vx::Svc(), have the save
 * controller write the running progress first, and report. Settle precedes each copy because the
 * copy is made from the store's file, which must already hold what the store took. An import goes
 * in a fixed order: check the source, settle, keep the old progress aside, replace, reload.
 */
#include "core/ProgressTransfer.h"

#include <system_error>

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/SaveRecordJson.h"
#include "core/Toast.h"
#include "platform/engine/Application.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/StoreFile.h"

namespace ProgressTransfer {

namespace fs = std::filesystem;

namespace {

// Problems without a wording of their own, such as TooLarge, share "import_unreadable". None is
// listed only to complete the switch, as Check asks for a key only after a real problem.
const char* ToastKeyOf(vx::StoreFile::Problem problem) {
    using P = vx::StoreFile::Problem;
    switch (problem) {
        case P::Missing:
            return "import_missing";
        case P::Empty:
            return "import_empty";
        case P::NotSqlite:
        case P::Foreign:
            return "import_foreign";
        case P::Damaged:
            return "import_damaged";
        case P::FutureFormat:
            return "import_newer";
        case P::TooLarge:
        case P::Unreadable:
        case P::None:
            break;
    }
    return "import_unreadable";
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    // A stamp such as 2025-03-01-142530 takes 17 characters of the 32. Should strftime give
    // nothing, the plain number of the time still makes a usable name.
    if (std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local) == 0) return std::to_string(when);
    return text;
}

// The first of "<base>", "<base>-2", ... that names nothing yet.
fs::path FreeName(const std::string& base) {
    fs::path name = base;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone also counts as a taken
    // name. A second copy within the same second gets "-2".
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)) && n < 1000; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// True when everything the store took is in its file: false with why otherwise.
bool Settle(vx::KeyValueStore& store, std::string& why) {
    if (store.Unreadable()) {
        why = "the stored progress cannot be read right now";
        return false;
    }
    if (!store.WaitSettled(kSettleWaitMs) || store.Trouble() != vx::StoreTrouble::None) {
        why = "the progress cannot be saved right now";
        return false;
    }
    return true;
}

}  // namespace

Checked Check(const fs::path& file) {
    Checked out;
    vx::StoreFile::ReadResult read = vx::StoreFile::Read(file);
    if (read.problem != vx::StoreFile::Problem::None) {
        out.message = read.message;
        out.toastKey = ToastKeyOf(read.problem);
        return out;
    }
    bool hasRecord = false;
    for (auto& [key, stored] : read.rows) {
        if (key == SaveGame::kKey) {
            const std::string* text = std::get_if<std::string>(&stored.value);
            // The null test has to come first, as Read dereferences the text. The stored kind is
            // checked besides the value's type, so a record kept under another kind is refused
            // even when its value arrives as a string. Rows met earlier are still in entries on
            // this return, so callers must look at ok before using them.
            if (!text || std::string_view(stored.kind) != "text" ||
                !SaveRecordJson::Read(*text, save{}).readable) {
                out.message = file.string() + ": its progress record cannot be read";
                out.toastKey = "import_no_record";
                return out;
            }
            hasRecord = true;
        }
        out.entries.push_back({key, std::move(stored.value)});
    }
    if (!hasRecord) {
        out.message = file.string() + ": it holds no progress (no save record)";
        out.toastKey = "import_no_record";
        out.entries.clear();
        return out;
    }
    out.ok = true;
    return out;
}

std::string ExportName(std::time_t when) {
    return "vexabox-" + Stamp(when) + kExtension;
}

std::optional<fs::path> Newest(const fs::path& folder) {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // ec belongs to the folder and ends the search, so a folder that is missing or cannot be
    // opened gives no file. fileEc belongs to one entry, which is skipped while the search goes
    // on.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.starts_with(".") || name.ends_with(".part")) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc) continue;
        const fs::file_time_type time = it->last_write_time(fileEc);
        if (fileEc) continue;
        // Equal times are settled by the greater path, so the answer does not depend on the order
        // in which the folder is listed: of a.vexasave and b.vexasave with the same time, b is
        // taken.
        if (!newest || time > newestTime || (time == newestTime && path > *newest)) {
            newest = path;
            newestTime = time;
        }
    }
    return newest;
}

Result Export(vx::KeyValueStore& store, const fs::path& storeFile, const fs::path& target) {
    Result out;
    std::string why;
    if (!Settle(store, why) || !vx::StoreFile::Export(storeFile, target, why)) {
        out.message = "the progress could not be exported: " + why;
        out.toastKey = "export_failed";
        return out;
    }
    out.ok = true;
    out.file = target;
    out.message = "the progress is exported to " + target.string();
    out.toastKey = "export_done";
    out.toastArg = target.string();
    return out;
}

Result Import(vx::KeyValueStore& store, const fs::path& storeFile, const fs::path& source) {
    Result out;
    Checked checked = Check(source);
    if (!checked.ok) {
        out.message = "nothing imported: " + checked.message;
        out.toastKey = checked.toastKey;
        out.toastArg = source.string();
        return out;
    }
    std::string why;
    if (!Settle(store, why)) {
        out.message = "nothing imported: " + why;
        out.toastKey = "import_failed";
        return out;
    }
    // An empty store has nothing to keep aside. out.file then stays empty, and that is what later
    // leaves the "kept in" part out of the message and selects "import_done_fresh".
    if (!store.Keys().empty()) {
        const fs::path aside = FreeName(storeFile.string() + ".before-import-" + Stamp(std::time(nullptr)));
        if (!vx::StoreFile::Export(storeFile, aside, why)) {
            out.message = "nothing imported: the progress there could not be kept aside (" + why + ")";
            out.toastKey = "import_failed";
            return out;
        }
        out.file = aside;
    }
    // When the store refuses, out.file stays set although ok is false, because the copy made above
    // remains on the disk.
    if (!store.ReplaceAll(checked.entries)) {
        out.message = "the progress from " + source.string() +
                      " could not be written (the store refused it)" +
                      (out.file.empty() ? "" : "; the progress before it is kept in " + out.file.string());
        out.toastKey = "import_failed";
        return out;
    }
    // Taken: a store that cannot bring it to the disk at once keeps it and saves it when it can.
    const bool settled = Settle(store, why);
    out.ok = true;
    out.message = "the progress from " + source.string() + " is imported" +
                  (out.file.empty() ? "" : "; the progress before it is kept in " + out.file.string()) +
                  (settled ? "" : " (" + why + "; it is saved as soon as the disk lets it)");
    out.toastKey = out.file.empty() ? "import_done_fresh" : "import_done";
    // The player is given just the file's name, the full path being in message. After a fresh
    // import the path is empty, and so is this argument.
    out.toastArg = out.file.filename().string();
    return out;
}

namespace {

void Tell(const Result& result) {
    if (result.ok)
        GameLogInfo("ProgressTransfer: " + result.message);
    else
        GameLogError("ProgressTransfer: " + result.message);
    if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
        gm->toast->Pop(result.toastKey, {result.toastArg});
    else
        GameLogError("ProgressTransfer: no toast to tell the player");
}

}  // namespace

void ExportFromSettings() {
    vx::KeyValueStore* store = vx::Svc().store;
    const fs::path data = vx::Svc().dataFolder;
    if (!store || data.empty()) {
        Tell({.message = "the progress could not be exported: no data folder", .toastKey = "export_failed"});
        return;
    }
    // What is on screen is what goes: the record is written before the store is copied.
    if (SaveGame::SSaveGame) SaveGame::SSaveGame->SaveGameData();
    Tell(Export(*store, data / kStoreFileName, data / kExportFolder / ExportName(std::time(nullptr))));
}

void ImportFromSettings() {
    vx::KeyValueStore* store = vx::Svc().store;
    const fs::path data = vx::Svc().dataFolder;
    if (!store || data.empty()) {
        Tell({.message = "nothing imported: no data folder", .toastKey = "import_failed"});
        return;
    }
    const fs::path folder = data / kImportFolder;
    std::string why;
    // The outcome is not looked at: if the folder could not be made, Newest finds nothing in it
    // and the player gets "import_none" with the folder's path.
    vx::CreatePrivateFolder(folder, why);
    const std::optional<fs::path> source = Newest(folder);
    if (!source) {
        Tell({.message = "nothing imported: no file in " + folder.string(),
              .toastKey = "import_none",
              .toastArg = folder.string()});
        return;
    }
    // The progress as it stands now is what the import keeps aside.
    if (SaveGame::SSaveGame) SaveGame::SSaveGame->SaveGameData();
    Result result = Import(*store, data / kStoreFileName, *source);
    // A failure loads no scene, so the toast on screen can tell it at once.
    if (!result.ok) {
        Tell(result);
        return;
    }
    GameLogInfo("ProgressTransfer: " + result.message);
    // The reload below takes the present scene away, so a success is handed to the next start
    // instead of being popped here. This has to come before LoadScene.
    SaveGame::TellAtNextStart(result.toastKey, result.toastArg);
    // Until the scene is built again the wallet in memory is still the old one, and a later save
    // could write it over the imported record.
    vx::Application::LoadScene(0);
}

}  // namespace ProgressTransfer
