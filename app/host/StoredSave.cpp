/*
 * Copies the save text from one SQLite file into a string, with each failure mapped to its own
 * message. The checks run from the file, to the table, to the row, to the value's type, and
 * saveText is assigned only after all have passed.
 */
#include "app/host/StoredSave.h"

#include <sqlite3.h>

#include <system_error>

namespace {

struct Db {
    sqlite3* db = nullptr;
    // A failed open can still leave a handle that must be closed; closing null does nothing.
    ~Db() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

}  // namespace

bool StoredSave::Read(const std::filesystem::path& storeFile, std::string& saveText, std::string& error) {
    const std::string name = storeFile.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(storeFile, ec)) {
        error = name + ": no such store file";
        return false;
    }
    Db db;
    if (sqlite3_open_v2(name.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = name + ": cannot be opened (" + (db.db ? sqlite3_errmsg(db.db) : "out of memory") + ")";
        return false;
    }
    sqlite3_busy_timeout(db.db, 2000);
    // Declared after the Db so it is destroyed first: sqlite3_close refuses a connection with
    // unfinalized statements.
    Statement q;
    if (sqlite3_prepare_v2(db.db, "SELECT value FROM kv WHERE key = ?1", -1, &q.st, nullptr) != SQLITE_OK) {
        error = name + ": is not a game store (" + sqlite3_errmsg(db.db) + ")";
        return false;
    }
    sqlite3_bind_text(q.st, 1, "Save", -1, SQLITE_STATIC);
    const int step = sqlite3_step(q.st);
    if (step == SQLITE_DONE) {
        error = name + ": holds no save record (no key \"Save\"; the game has not saved yet)";
        return false;
    }
    if (step != SQLITE_ROW) {
        error = name + ": cannot be read (" + sqlite3_errmsg(db.db) + ")";
        return false;
    }
    // Checked before sqlite3_column_text, which would convert a number or blob to text.
    if (sqlite3_column_type(q.st, 0) != SQLITE_TEXT) {
        error = name + ": the key \"Save\" holds no text record";
        return false;
    }
    const unsigned char* text = sqlite3_column_text(q.st, 0);
    saveText.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(q.st, 0)));
    return true;
}
