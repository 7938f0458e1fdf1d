// The real program moving the progress to a file and back: `vexabox export` and `vexabox import`
// (a round trip, the progress before kept aside, every kind of file refused, the folder held by a
// game), and the settings' Export and Import buttons with their toasts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "platform/services/DataFolder.h"
#include "platform/services/StoreFile.h"
#include "tests/e2e/E2eSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::kGiveAName;
using e2e::ReadFile;
using e2e::RunGame;
using e2e::TempFolder;
using Json = nlohmann::json;

// Script fragment that raises the coin count through the debug panel and closes the panel again,
// so another fragment can follow it. Each run that plays it passes --debug.
const std::string kMoreCoins =
    "tap btn_debug\n"
    "wait 0.4\n"
    "tap debug_coins\n"
    "tap btn_close\n"
    "wait 0.4\n";
// Leaves the settings open, so the next line of a script can tap btn_import or btn_export
// directly. The waits give the side menu and the settings time to come up before the next tap.
const std::string kOpenSettings =
    "tap menu_btn\n"
    "wait 0.6\n"
    "tap btn_Settings\n"
    "wait 0.4\n";

// The coins of the record in a store or progress file, read without changing it (-1: none).
int Coins(const fs::path& file) {
    const vx::StoreFile::ReadResult read = vx::StoreFile::Read(file);
    for (const auto& [key, stored] : read.rows) {
        if (key != "Save") continue;
        // The false turns exceptions off: a record that is not valid JSON comes back as discarded
        // and counts as -1. The row itself must hold a string, since std::get throws on any other
        // type.
        const Json record = Json::parse(std::get<std::string>(stored.value), nullptr, false);
        return record.is_discarded() ? -1 : record.value("coins_Data", -1);
    }
    return -1;
}

// A folder that is missing gives an empty list, because the error code keeps the iterator from
// throwing when it opens. The order is whatever the file system returns, so callers check that the
// size is 1 before they use the first entry.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

// Runs `vexabox ARGS`, its output beside the game's (DIR/tool-out.txt, DIR/tool-err.txt).
e2e::Run Tool(const fs::path& dir, const std::string& args) {
    return e2e::RunProgram(dir, args, "", "tool-");
}

TEST(ProgressFileRun, ExportChangeImportBringsTheExportedProgressBackAndKeepsTheOtherAside) {
    const fs::path dir = TempFolder("progress-cli");
    const fs::path data = dir / "data";
    const fs::path store = data / "store.sqlite";
    ASSERT_EQ(RunGame(dir, kGiveAName + kMoreCoins + "quit\n", "--headless --debug --lang en").exitCode, 0);
    const int exported = Coins(store);
    // Rules out -1, which Coins also returns for a missing record; otherwise two unreadable files
    // would compare as equal further down.
    ASSERT_GT(exported, 0);

    const fs::path file = dir / "moved.vexasave";
    e2e::Run run = Tool(dir, "export '" + file.string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(file.string()), std::string::npos) << run.out;
    EXPECT_EQ(Coins(file), exported);

    // Needs no kGiveAName: the first run already stored a player in this folder.
    ASSERT_EQ(RunGame(dir, kMoreCoins + "quit\n", "--headless --debug --lang en").exitCode, 0);
    const int changed = Coins(store);
    // The two counts must differ, or the store would look the same whether or not the import did
    // anything.
    ASSERT_NE(changed, exported);

    run = Tool(dir, "import '" + file.string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Coins(store), exported);
    const std::vector<fs::path> aside = FilesStartingWith(data, "store.sqlite.before-import-");
    ASSERT_EQ(aside.size(), 1u);
    // The copy holds the changed count, not the exported one, which shows it was made from the
    // store as it stood before the import replaced it.
    EXPECT_EQ(Coins(aside[0]), changed);
    EXPECT_NE(run.out.find(aside[0].string()), std::string::npos) << run.out;
    // The game starts from the imported progress.
    run = RunGame(dir, "expect Main_menu active\nexpect PlayerName_text text \"Ann\"\nquit\n",
                  "--headless --lang en");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Read again after the game has run and quit, so its own saving has left the imported coins as
    // they were.
    EXPECT_EQ(Coins(store), exported);

    // What is not the game's progress is refused with a word and changes nothing.
    const std::string bytes = ReadFile(file);
    struct Case {
        const char* name;
        std::string bytes;  // written as the file (none: the file is missing)
        const char* says;
    };
    // A sound SQLite file that holds only a notes table, so its refusal has to come from the
    // missing kv table and not from the file format.
    std::string foreign;
    {
        const fs::path other = dir / "other.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes (body TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        foreign = ReadFile(other);
    }
    // Half of a progress file still begins with the SQLite header but lacks its later pages, so it
    // must be reported as damaged, while plain text fails as no database at all.
    const Case cases[] = {
        {"damaged.vexasave", bytes.substr(0, bytes.size() / 2), "damaged"},
        {"foreign.vexasave", foreign, "no kv table"},
        {"empty.vexasave", "", "empty"},
        {"text.vexasave", "coins=99999999\n", "not an SQLite database"},
        {"missing.vexasave", "-", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bad = dir / c.name;
        // "-" marks the missing file, while an empty string still creates a file of zero bytes.
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the tool starts.
        if (c.bytes != "-") std::ofstream(bad, std::ios::binary) << c.bytes;
        run = Tool(dir, "import '" + bad.string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("nothing imported"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(Coins(store), exported);
    }
    // Still the one copy from the successful import: a refused file must not set the progress
    // aside either.
    EXPECT_EQ(FilesStartingWith(data, "store.sqlite.before-import-").size(), 1u);

    // A game that holds the data folder keeps an import out.
    {
        vx::DataFolderLock held(data);
        ASSERT_EQ(held.status(), vx::DataFolderLock::Status::Held);
        run = Tool(dir, "import '" + file.string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 4) << run.err;
        // The lock is held by this test process, so the message has to name its own process id.
        // Status 4 tells a held folder from a refused file, which ends with 2.
        EXPECT_NE(run.err.find(std::to_string(::getpid())), std::string::npos) << run.err;
    }
    // An export of a folder with nothing stored says so.
    run = Tool(dir, "export '" + (dir / "none.vexasave").string() + "' --data-dir '" +
                        (dir / "nothing").string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no progress is stored"), std::string::npos) << run.err;
    run = Tool(dir, "import");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("usage: vexabox import FILE"), std::string::npos) << run.err;
}

TEST(ProgressFileRun, TheSettingsExportToTheExportsFolderAndImportTheNewestFileOfTheImportsFolder) {
    const fs::path dir = TempFolder("progress-settings");
    const fs::path data = dir / "data";
    const std::string message = "/Canvas/Overlay/toast/content/message";
    // The import is tapped first, while there is nothing to import, and its toast must name the
    // folder to put a file in. Both toasts are read from the same message object, so the wait of 3
    // seconds keeps the first from standing in for the second.
    e2e::Run run = RunGame(dir,
                           kGiveAName + kMoreCoins + kOpenSettings +
                               "tap btn_import\n"
                               "expect " +
                               message +
                               " contains \"No progress file to import\"\n"
                               "expect " +
                               message + " contains \"" + (data / "imports").string() +
                               "\"\n"
                               "wait 3\n"
                               "tap btn_export\n"
                               "expect " +
                               message +
                               " contains \"Progress exported to\"\n"
                               "expect " +
                               message + " contains \"" + (data / "exports").string() +
                               "\"\n"
                               "screenshot " +
                               (dir / "exported.png").string() +
                               "\n"
                               "quit\n",
                           "--offscreen --debug --lang en");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<fs::path> exports = FilesStartingWith(data / "exports", "vexabox-");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].extension(), ".vexasave");
    const int exported = Coins(exports[0]);
    EXPECT_EQ(Coins(data / "store.sqlite"), exported);

    // An older file and the exported one in the imports folder: the newest is taken.
    fs::copy_file(exports[0], data / "imports" / "moved.vexasave");
    std::ofstream(data / "imports" / "old.vexasave") << "not this one";
    // Written last, this file would otherwise be the newest. With an export from 12:00 it is dated
    // 11:00, while the copy beside it is no older than the export. Its text is no progress file,
    // so choosing it could not bring the coins back.
    fs::last_write_time(data / "imports" / "old.vexasave",
                        fs::last_write_time(exports[0]) - std::chrono::hours(1));
    // The coins are added in the same session that imports, so the game has newer progress of its
    // own when the file replaces it.
    run = RunGame(dir,
                  kMoreCoins + kOpenSettings +
                      "tap btn_import\n"
                      "wait 0.5\n"
                      "expect " +
                      message +
                      " contains \"Progress imported\"\n"
                      "expect " +
                      message +
                      " contains \"store.sqlite.before-import-\"\n"
                      "expect Main_menu active\n"
                      "quit\n",
                  "--headless --debug --lang en");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Checked after the quit: the game must not write the progress it held before the import back
    // over the imported one.
    EXPECT_EQ(Coins(data / "store.sqlite"), exported);
    const std::vector<fs::path> aside = FilesStartingWith(data, "store.sqlite.before-import-");
    ASSERT_EQ(aside.size(), 1u);
    // The coins gained just before the import are in the copy, so progress from the running
    // session is kept aside too.
    EXPECT_GT(Coins(aside[0]), exported);
}

}  // namespace
