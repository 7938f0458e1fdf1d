/*
 * Turns a live store into a single stamped SQLite file and reads such a file back into memory.
 * Export lets SQLite write the copy beside the target, stamps it, syncs it and then renames it, so
 * each step relies on the one before. Read goes from cheap checks to costly ones: file type, size
 * and header bytes first, then SQLite's own check, the stamp and at last the rows. Both report
 * failure as text, and the small owners for handles and statements clean up on the early returns.
 */
#include "platform/services/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/services/SqliteStore.h"

namespace vx::StoreFile {

namespace fs = std::filesystem;

namespace {

// Owns a connection. sqlite3_open_v2 usually hands back a handle even when it fails, so that
// handle still has to be closed and can still explain the failure; it stays null when there was no
// memory for it, which Message covers. Closing null does nothing.
struct Db {
    sqlite3* db = nullptr;
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { sqlite3_close(db); }
    std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

// Declare it after the Db it belongs to: locals are destroyed in reverse order, and sqlite3_close
// refuses to close a connection that still has an unfinalized statement.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

// Runs one statement to its end; `firstValue`, when given, receives column 0 of the first row as text.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    Statement stmt;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt.st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Later rows are stepped through but not kept, so the statement finishes. With no row at all,
    // `firstValue` keeps what it held.
    while ((rc = sqlite3_step(stmt.st)) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(stmt.st, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    // A finished statement ends with SQLITE_DONE; it becomes SQLITE_OK so that callers compare
    // against one success code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Compares the 16 bytes, closing NUL included, that open an SQLite 3 file. A shorter file fails on
// the byte count.
bool StartsAsDatabase(const fs::path& file) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                         'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* in = std::fopen(file.c_str(), "rbe");
    if (in == nullptr) return false;
    char head[sizeof kHeader] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    return got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
}

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xFF gives 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

KeyValueStore::StoredValue ColumnValue(sqlite3_stmt* row, int column) {
    // The type is asked first, because reading a column as text may convert it and leave the type
    // undefined.
    const int type = sqlite3_column_type(row, column);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, column);
        // A value outside the range of int keeps its digits as text instead of being cut:
        // 3000000000 comes back as "3000000000", still labelled "integer".
        if (value >= INT_MIN && value <= INT_MAX) return {"integer", static_cast<int>(value)};
        return {"integer", std::to_string(value)};
    }
    const auto* bytes = static_cast<const char*>(
        type == SQLITE_FLOAT ? static_cast<const void*>(sqlite3_column_text(row, column))
                             : sqlite3_column_blob(row, column));
    // The size is asked after the pointer, since it must describe the form just fetched. Taking
    // the bytes by count keeps NULs inside a value.
    const int size = sqlite3_column_bytes(row, column);
    std::string value =
        bytes != nullptr && size > 0 ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
    switch (type) {
        case SQLITE_FLOAT:
            return {"real", std::move(value)};
        case SQLITE_BLOB:
            return {"blob", std::move(value)};
        case SQLITE_NULL:
            return {"null", std::string()};
        default:
            return {"text", std::move(value)};
    }
}

}  // namespace

bool Export(const fs::path& store, const fs::path& target, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(store, ec)) {
        error = "no progress is stored in " + store.parent_path().string() + " yet";
        return false;
    }
    // An error here is not examined: if the folder is still missing, VACUUM INTO cannot create its
    // file and reports that below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path part = target.string() + ".part";
    // VACUUM INTO refuses a file that already has content, so what an interrupted export left
    // behind goes first.
    fs::remove(part, ec);
    {
        Db source;
        if (sqlite3_open_v2(store.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = store.string() + " cannot be opened (" + source.Message() + ")";
            return false;
        }
        sqlite3_busy_timeout(source.db, SqliteStore::kDefaultBusyTimeoutMs);
        Statement vacuum;
        int rc = sqlite3_prepare_v2(source.db, "VACUUM INTO ?1", -1, &vacuum.st, nullptr);
        if (rc == SQLITE_OK) {
            const std::string name = part.string();
            // Binding the path means a quote in a folder name needs no escaping.
            sqlite3_bind_text64(vacuum.st, 1, name.data(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            rc = sqlite3_step(vacuum.st);
        }
        // One test covers both calls: a failed prepare leaves its own error in `rc`, and a good
        // one is replaced by the step's result.
        if (rc != SQLITE_DONE) {
            error =
                store.string() + " could not be exported to " + part.string() + " (" + source.Message() + ")";
            fs::remove(part, ec);
            return false;
        }
    }
    {
        Db copy;
        std::string mode;
        if (sqlite3_open_v2(part.c_str(), &copy.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            Exec(copy.db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) != SQLITE_OK ||
            Exec(copy.db, ("PRAGMA user_version=" + std::to_string(kFormat)).c_str()) != SQLITE_OK ||
            Exec(copy.db, "PRAGMA journal_mode=DELETE", &mode) != SQLITE_OK) {
            error = part.string() + " could not be finished (" + copy.Message() + ")";
            // Closed by hand so the file is no longer open when it is removed; the message was
            // taken before, as it comes from this handle. The null stops the destructor from
            // closing it twice.
            sqlite3_close(copy.db);
            copy.db = nullptr;
            fs::remove(part, ec);
            return false;
        }
    }
    // The copy reaches the disk before it takes the target's name.
    if (std::FILE* f = std::fopen(part.c_str(), "rbe")) {
        ::fsync(::fileno(f));
        std::fclose(f);
    }
    // Both names lie in one folder, so the rename replaces an older export in a single step.
    fs::rename(part, target, ec);
    if (ec) {
        error = target.string() + " could not be written (" + ec.message() + ")";
        // This call overwrites `ec`, so the message has to be built before it.
        fs::remove(part, ec);
        return false;
    }
    return true;
}

ReadResult Read(const fs::path& file) {
    ReadResult out;
    const std::string name = file.string();
    // Clears the rows as well, so a failure halfway through the table never hands out part of it.
    auto fail = [&out, &name](Problem problem, const std::string& why) {
        out.problem = problem;
        out.message = name + ": " + why;
        out.rows.clear();
        return out;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return fail(Problem::Missing, "no such file");
    if (!fs::is_regular_file(status)) return fail(Problem::Missing, "not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail(Problem::Unreadable, "cannot be read (" + ec.message() + ")");
    if (size == 0) return fail(Problem::Empty, "the file is empty");
    if (size > kMaxFileBytes)
        return fail(Problem::TooLarge, "the file is too large to be the game's progress");
    if (::access(file.c_str(), R_OK) != 0) return fail(Problem::Unreadable, "cannot be read (no permission)");
    if (!StartsAsDatabase(file))
        return fail(Problem::NotSqlite, "not a progress file (not an SQLite database)");

    Db db;
    int rc =
        sqlite3_open_v2(UnchangingUri(file).c_str(), &db.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return fail(Problem::Unreadable, "cannot be opened (" + db.Message() + ")");
    sqlite3_extended_result_codes(db.db, 1);
    // A longer value makes SQLite return an error rather than build it in memory.
    sqlite3_limit(db.db, SQLITE_LIMIT_LENGTH, SqliteStore::kMaxValueBytes);
    std::string check;
    rc = Exec(db.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK || check != "ok") {
        // Findings of the check arrive as text with SQLITE_OK and count as damage, as do the
        // damage codes. Other errors, such as failed I/O, say nothing about the contents and give
        // Unreadable.
        return fail(IsDamage(rc) || rc == SQLITE_OK ? Problem::Damaged : Problem::Unreadable,
                    "the file is damaged (" + (rc == SQLITE_OK ? check : db.Message()) + ")");
    }
    std::string application;
    std::string version;
    if (Exec(db.db, "PRAGMA application_id", &application) != SQLITE_OK ||
        Exec(db.db, "PRAGMA user_version", &version) != SQLITE_OK) {
        return fail(Problem::Damaged, "the file is damaged (" + db.Message() + ")");
    }
    const long long app = std::strtoll(application.c_str(), nullptr, 10);
    const long long format = std::strtoll(version.c_str(), nullptr, 10);
    if (app != 0 && app != kApplicationId) return fail(Problem::Foreign, "a database of another program");
    // The format number counts only beside the game's own id: (kApplicationId, 2) is refused
    // because 2 > 1, while (0, 2) goes on to the table test.
    if (app == kApplicationId && format > kFormat) {
        return fail(Problem::FutureFormat, "made by a newer version of the game (format " + version +
                                               "; this one reads up to " + std::to_string(kFormat) + ")");
    }
    Statement rows;
    // Preparing the query doubles as the test for the table, since it fails when kv or one of the
    // two columns is missing.
    if (sqlite3_prepare_v2(db.db, "SELECT key, value FROM kv ORDER BY key", -1, &rows.st, nullptr) !=
        SQLITE_OK) {
        return fail(Problem::Foreign, "a database of another program (it has no kv table)");
    }
    while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(rows.st, 0));
        const int keyBytes = sqlite3_column_bytes(rows.st, 0);
        out.rows.emplace_back(key != nullptr && keyBytes > 0
                                  ? std::string(key, static_cast<std::size_t>(keyBytes))
                                  : std::string(),
                              ColumnValue(rows.st, 1));
    }
    // The loop also ends on an error, so rows already gathered prove nothing until SQLITE_DONE is
    // seen.
    if (rc != SQLITE_DONE) {
        return fail(IsDamage(rc) ? Problem::Damaged : Problem::Unreadable,
                    "cannot be read whole (" + db.Message() + ")");
    }
    // A result starts out as Missing, so success has to be set explicitly.
    out.problem = Problem::None;
    return out;
}

}  // namespace vx::StoreFile
