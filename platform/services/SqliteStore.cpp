#include "platform/services/SqliteStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

// The database handle with its prepared statements, which stay null until Setup has made them.
// SQLite is given this object's address for the busy handler, so it must not move while the
// database is open.
struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // How long the current statement may wait for another program holding the file (0: not at all).
    int waitMs = 0;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements go first: sqlite3_close refuses a database that still has some. Finalizing a
        // null one does nothing, so a half-finished Setup is released here too.
        for (sqlite3_stmt* stmt : {select, upsert, remove, begin, commit, rollback}) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
    }

    std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "no database"; }

    // SQLite's busy handler: waits in small steps until the connection's budget is spent.
    static int OnBusy(void* self, int attempts) {
        constexpr int kStepMs = 2;
        // `attempts` counts the earlier calls for the same lock: with a budget of 5 the waits come
        // at 0, 2 and 4 ms, and the fourth call sees 6 >= 5 and gives up. A budget of 0 gives up
        // on the first call.
        if (attempts * kStepMs >= static_cast<Connection*>(self)->waitMs) {
            return 0;
        }
        sqlite3_sleep(kStepMs);
        return 1;
    }
};

namespace {

constexpr const char* kMemoryName = ":memory:";

// Resets a statement when a use of it ends, so no read transaction outlives a call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(stmt_);
        // The bindings point into the caller's strings (see BindText) and must not outlast them.
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC makes no copy, so `text` must live until the statement is done with it. The
    // length is passed, so a NUL inside the text is kept.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Why a connection could not be set up; `unusable` means the file itself is bad (not a database,
// damaged, or its kv table has the wrong shape), as opposed to a file we could not get at.
struct SetupError {
    bool unusable;
    std::string message;
    int code = SQLITE_ERROR;  // SQLite's result code
    int sysErrno = 0;         // the operating system's error behind it, when there was one
};

bool IsDamage(int rc) {
    // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xFF is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement to its end; `firstValue`, when given, receives column 0 of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// How a connection to a store file is opened: for writing (creating the file and its table when
// missing), only to read what is there, or to read a file that nothing can change (`name` is then an
// SQLite URI with immutable=1, for a WAL file in a folder where its index file cannot be made).
enum class OpenFor { Writing, Reading, ReadingUnchanging };

std::optional<SetupError> Setup(SqliteStore::Connection& c, const std::string& name, int busyTimeoutMs,
                                Log& log, OpenFor purpose = OpenFor::Writing, bool* hasTableOut = nullptr) {
    const bool writing = purpose == OpenFor::Writing;
    const int flags = writing                                 ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : purpose == OpenFor::ReadingUnchanging ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                              : SQLITE_OPEN_READONLY;
    auto fail = [&c](bool unusable, int code, std::string message) {
        return SetupError{unusable, std::move(message), code,
                          c.db != nullptr ? sqlite3_system_errno(c.db) : 0};
    };
    int rc = sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return fail(IsDamage(rc), rc, c.Message());
    }
    sqlite3_extended_result_codes(c.db, 1);
    // No value is read whole into memory past this size, nor written.
    sqlite3_limit(c.db, SQLITE_LIMIT_LENGTH, SqliteStore::kMaxValueBytes);
    c.waitMs = busyTimeoutMs;
    sqlite3_busy_handler(c.db, &SqliteStore::Connection::OnBusy, &c);
    if (writing && sqlite3_db_readonly(c.db, "main") == 1) {
        // The file exists but the system would only let it be read.
        return fail(false, SQLITE_READONLY, "the file can only be read");
    }

    // Everything that can find the file unusable runs before anything is written to it, so a file
    // moved aside keeps exactly the bytes it had. The first read is where "not a database" shows.
    std::string check;
    rc = Exec(c.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        return fail(IsDamage(rc), rc, c.Message());
    }
    if (check != "ok") {
        return SetupError{true, "integrity check failed: " + check};
    }
    std::string tables;
    rc = Exec(c.db, "SELECT count(*) FROM sqlite_master WHERE name = 'kv'", &tables);
    if (rc != SQLITE_OK) {
        return fail(IsDamage(rc), rc, c.Message());
    }
    const bool hasTable = tables != "0";
    if (hasTableOut != nullptr) {
        *hasTableOut = hasTable;
    }

    // An error from here on means what stands under the name kv is not our table.
    auto schemaError = [&c, &fail](int code) {
        return fail(IsDamage(code) || (code & 0xFF) == SQLITE_ERROR, code, c.Message());
    };
    auto prepareAll = [&c]() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&c.select, "SELECT value FROM kv WHERE key = ?1"},
            {&c.upsert,
             "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
             "excluded.value"},
            {&c.remove, "DELETE FROM kv WHERE key = ?1"},
            {&c.begin, "BEGIN IMMEDIATE"},
            {&c.commit, "COMMIT"},
            {&c.rollback, "ROLLBACK"},
        };
        for (const auto& [stmt, sql] : statements) {
            const int code = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (code != SQLITE_OK) {
                return code;
            }
        }
        return SQLITE_OK;
    };
    if (hasTable && (rc = prepareAll()) != SQLITE_OK) {
        return schemaError(rc);
    }
    if (!writing) {
        return std::nullopt;  // what is there is read as it is
    }

    std::string mode;
    rc = Exec(c.db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) {
        return fail(IsDamage(rc), rc, c.Message());
    }
    if (name != kMemoryName && mode != "wal") {
        log.Error("store: could not switch " + name + " to WAL journal (mode is \"" + mode + "\")");
    }
    rc = Exec(c.db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        return fail(IsDamage(rc), rc, c.Message());
    }
    if (!hasTable) {
        rc = Exec(c.db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) {
            return fail(IsDamage(rc), rc, c.Message());
        }
        if ((rc = prepareAll()) != SQLITE_OK) {
            return schemaError(rc);
        }
    }
    return std::nullopt;
}

// A read-only connection to a store file another connection of ours has opened for writing and
// checked: only the reading statement, no check of its own. Nothing when it cannot be opened.
std::unique_ptr<SqliteStore::Connection> OpenReading(const std::string& name, int busyTimeoutMs) {
    auto c = std::make_unique<SqliteStore::Connection>();
    if (sqlite3_open_v2(name.c_str(), &c->db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_limit(c->db, SQLITE_LIMIT_LENGTH, SqliteStore::kMaxValueBytes);
    c->waitMs = busyTimeoutMs;
    sqlite3_busy_handler(c->db, &SqliteStore::Connection::OnBusy, c.get());
    if (sqlite3_prepare_v3(c->db, "SELECT value FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &c->select, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    return c;
}

// Why a store file could not be opened or written, from SQLite's code and the system's error.
StoreTrouble TroubleOf(int rc, int sysErrno) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreTrouble::InUse;
        case SQLITE_FULL:
            return StoreTrouble::DiskFull;
        case SQLITE_READONLY:
            return StoreTrouble::ReadOnly;
        default:
            break;
    }
    switch (sysErrno) {
        case ENOSPC:
        case EDQUOT:
            return StoreTrouble::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return StoreTrouble::ReadOnly;
        default:
            return StoreTrouble::Other;
    }
}

const char* Say(StoreTrouble trouble) {
    switch (trouble) {
        case StoreTrouble::None:
            return "no trouble";
        case StoreTrouble::InUse:
            return "another program holds it";
        case StoreTrouble::DiskFull:
            return "the disk is full";
        case StoreTrouble::ReadOnly:
            return "it or its folder is read-only";
        case StoreTrouble::Other:
            break;
    }
    return "it cannot be reached";
}

// True when nothing can be written in the folder (a read-only mount, or no write permission).
bool FolderIsReadOnly(const fs::path& folder) {
    struct statvfs fsInfo {};
    if (::statvfs(folder.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY) != 0) {
        return true;
    }
    return ::access(folder.c_str(), W_OK) != 0 && errno != ENOENT;
}

bool HoldsBytes(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

// What opening a store file came to: a connection for writing, or for reading only (none when there is
// nothing to read), or a file that holds bytes which cannot be read; or a file that is damaged.
struct FileAttempt {
    std::unique_ptr<SqliteStore::Connection> connection;
    SqliteStore::Access access = SqliteStore::Access::Full;
    StoreTrouble trouble = StoreTrouble::None;
    std::string message;               // SQLite's word for why it could not be written (or read)
    std::optional<SetupError> damage;  // set when the file is not a usable store
};

FileAttempt TryFile(const fs::path& path, int waitMs, Log& log) {
    FileAttempt out;
    out.connection = std::make_unique<SqliteStore::Connection>();
    std::optional<SetupError> error = Setup(*out.connection, path.string(), waitMs, log);
    if (!error) {
        return out;
    }
    out.connection.reset();
    if (error->unusable) {
        out.damage = error;
        return out;
    }
    out.trouble = TroubleOf(error->code, error->sysErrno);
    out.message = error->message;
    auto reader = std::make_unique<SqliteStore::Connection>();
    bool hasTable = false;
    // Opening for writing already waited for another program: reading then takes what it can at once.
    const int readWaitMs = out.trouble == StoreTrouble::InUse ? 0 : waitMs;
    std::optional<SetupError> readError =
        Setup(*reader, path.string(), readWaitMs, log, OpenFor::Reading, &hasTable);
    if (readError && (readError->code & 0xFF) == SQLITE_CANTOPEN && FolderIsReadOnly(path.parent_path()) &&
        !HoldsBytes(fs::path(path.string() + "-wal")) && !HoldsBytes(fs::path(path.string() + "-journal"))) {
        // A WAL file in a read-only folder, closed cleanly (nothing in a journal beside it), cannot make
        // its index file: it is read as a file that nothing changes, which is what such a folder holds.
        reader = std::make_unique<SqliteStore::Connection>();
        readError = Setup(*reader, UnchangingUri(path), waitMs, log, OpenFor::ReadingUnchanging, &hasTable);
    }
    if (readError) {
        if (HoldsBytes(path)) {
            out.access = SqliteStore::Access::Unreadable;
            out.trouble = TroubleOf(readError->code, readError->sysErrno);
            out.message = readError->message;
            return out;
        }
    } else if (hasTable) {
        out.connection = std::move(reader);
    }
    out.access = SqliteStore::Access::ReadOnly;
    return out;
}

// False for a file that holds bytes but not an SQLite header. Checked before SQLite opens the file,
// because opening one with a -wal beside it already rewrites the -shm and may delete the -wal.
// Why the store's file, or its -wal or -shm beside it, is something SQLite must not open: a pipe
// would block the game on its first read, a device would feed it endless bytes. Such a thing is not a
// damaged store to move aside; the store then lives in memory and leaves it alone.
std::optional<std::string> NotARegularFile(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = file.string() + suffix;
        std::error_code ec;
        const fs::file_status status = fs::status(p, ec);
        if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
            return p.string() + " is not a regular file";
        }
    }
    return std::nullopt;
}

bool LooksLikeDatabase(const fs::path& file) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                         'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* in = std::fopen(file.c_str(), "rbe");
    if (in == nullptr) {
        return true;  // missing (to be created) or unreadable: SQLite reports which
    }
    char head[sizeof kHeader] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    // An empty file passes, as SQLite takes it for a new database; one of 1 to 15 bytes cannot
    // hold the header and fails.
    return got == 0 || (got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

// Moves the store file and its -wal/-shm to "<name>.corrupt-<unix time>[-n]". Returns where the
// file went, or nothing when it could not be moved (then the fresh store must not be created there).
std::optional<fs::path> MoveAside(const fs::path& file, Log& log) {
    const std::string base =
        file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target = base;
    // All three names must be free: if only "x.corrupt-100-wal" exists, the file goes to
    // "x.corrupt-100-1", so the old journal does not end up beside it.
    for (int n = 1;
         Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm")); ++n) {
        if (n > 1000) {
            log.Error("store: no free name to move " + file.string() + " aside");
            return std::nullopt;
        }
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        log.Error("store: could not move " + file.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        if (!Exists(from)) {
            continue;
        }
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            // A stale journal beside a fresh file would be replayed into it: do not start one here.
            log.Error("store: could not move " + from.string() + " aside: " + ec.message());
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

std::string UnchangingUri(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, Log& log, int busyTimeoutMs) {
    std::error_code ec;
    // An absolute name is never mistaken for ":memory:" or a "file:" URI.
    const fs::path path = fs::absolute(file, ec);
    auto make = [&](std::unique_ptr<Connection> connection, Access access, StoreTrouble trouble) {
        auto store = std::unique_ptr<SqliteStore>(
            new SqliteStore(std::move(connection), log, access, trouble, path, busyTimeoutMs));
        if (access == Access::Full) {
            std::lock_guard<std::mutex> lock(store->dbMutex_);
            store->OpenReaderLocked();
        }
        return store;
    };
    if (ec || file.empty()) {
        log.Error("store: bad store path \"" + file.string() + "\"");
    } else {
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path(), ec);
        }
        std::optional<SetupError> damage;
        if (std::optional<std::string> odd = NotARegularFile(path)) {
            log.Error("store: cannot open " + path.string() + " (" + *odd + ")");
        } else if (!LooksLikeDatabase(path)) {
            damage = SetupError{true, "the file does not start with an SQLite header"};
        } else {
            FileAttempt attempt = TryFile(path, busyTimeoutMs, log);
            damage = attempt.damage;
            if (!damage) {
                if (attempt.access == Access::ReadOnly) {
                    log.Error("store: cannot write " + path.string() + " (" + attempt.message + ": " +
                              Say(attempt.trouble) + "); " +
                              (attempt.connection ? "its values are read as they are, and " : "") +
                              "changes are kept in memory until it can be written");
                } else if (attempt.access == Access::Unreadable) {
                    log.Error("store: cannot read " + path.string() + " (" + attempt.message + ": " +
                              Say(attempt.trouble) +
                              "); it is left alone, and what the game writes meanwhile stays in memory");
                    auto memory = std::make_unique<Connection>();
                    if (std::optional<SetupError> error = Setup(*memory, kMemoryName, busyTimeoutMs, log)) {
                        log.Error("store: cannot create an in-memory store (" + error->message + ")");
                        memory.reset();
                    }
                    auto store = make(std::move(memory), Access::Unreadable, attempt.trouble);
                    store->WakeWriter();  // to look again once a second
                    return store;
                }
                return make(std::move(attempt.connection), attempt.access, attempt.trouble);
            }
        }
        if (damage) {
            log.Error("store: " + path.string() + " is not a usable store (" + damage->message + ")");
            if (std::optional<fs::path> aside = MoveAside(path, log)) {
                log.Error("store: moved the unusable store to " + aside->string() + "; starting a fresh one");
                auto connection = std::make_unique<Connection>();
                std::optional<SetupError> error = Setup(*connection, path.string(), busyTimeoutMs, log);
                if (!error) {
                    return make(std::move(connection), Access::Full, StoreTrouble::None);
                }
                log.Error("store: cannot create a fresh store at " + path.string() + " (" + error->message +
                          ")");
            }
        }
    }

    log.Error("store: keeping values in memory for this run only; progress will not be saved");
    auto connection = std::make_unique<Connection>();
    if (std::optional<SetupError> error = Setup(*connection, kMemoryName, busyTimeoutMs, log)) {
        log.Error("store: cannot create an in-memory store either (" + error->message + ")");
        connection.reset();
    }
    return make(std::move(connection), Access::Memory, StoreTrouble::Other);
}

namespace {

using Change = PendingWrites::Change;
using Stamped = PendingWrites::Stamped;

// What a failed transaction means for the changes it carried.
enum class Failure { Busy, Refused, Fault };

// Works on the primary code. SQLITE_OK lands in the default branch as well, so the caller must
// rule out success itself.
Failure Classify(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;  // another program holds the file: wait it out
        case SQLITE_CONSTRAINT:
        case SQLITE_TOOBIG:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return Failure::Refused;  // the database will never take these values
        default:
            return Failure::Fault;  // I/O error, full or read-only disk, damage: try again later
    }
}

std::string KeyList(const std::vector<Stamped>& batch) {
    std::string out;
    for (const Stamped& s : batch) {
        out += (out.empty() ? "" : ", ") + QuoteForLog(s.change.key);
    }
    return out;
}

const char* Action(const std::vector<Stamped>& batch) {
    for (const Stamped& s : batch) {
        if (s.change.value) {
            return "write";
        }
    }
    return "delete";
}

// One traced transaction's keys and values: a string by its digest, an int as it is.
std::string Describe(const std::vector<Stamped>& batch) {
    std::string out;
    for (const Stamped& s : batch) {
        out += (out.empty() ? "" : ", ") + QuoteForLog(s.change.key) + " ";
        if (!s.change.value) {
            out += "deleted";
        } else if (const auto* text = std::get_if<std::string>(&*s.change.value)) {
            out += SqliteStore::Digest(*text);
        } else {
            out += "int " + std::to_string(std::get<int>(*s.change.value));
        }
    }
    return out;
}

struct TransactionResult {
    int rc = SQLITE_OK;
    std::string message;
};

// BEGIN IMMEDIATE, one statement a change, COMMIT; on any error the transaction is rolled back and
// the first error is returned.
TransactionResult RunTransaction(SqliteStore::Connection& c, const std::vector<Stamped>& batch) {
    TransactionResult result;
    // Notes each code and message, success included, and copies the message at once, before a
    // reset or the rollback can replace it. Success here is SQLITE_DONE, so a bind error counts as
    // failure too.
    auto failed = [&](int rc) {
        result.rc = rc;
        result.message = c.Message();
        return rc != SQLITE_DONE;
    };
    auto step = [&](sqlite3_stmt* stmt) {
        StatementUse use(stmt);
        return failed(sqlite3_step(stmt));
    };
    // IMMEDIATE takes the write lock now, so a file held by another program shows up before any
    // change is run, with nothing to roll back.
    if (step(c.begin)) {
        return result;
    }
    bool ok = true;
    for (const Stamped& s : batch) {
        sqlite3_stmt* stmt = s.change.value ? c.upsert : c.remove;
        StatementUse use(stmt);
        int rc = BindText(stmt, 1, s.change.key);
        if (rc == SQLITE_OK && s.change.value) {
            if (const auto* text = std::get_if<std::string>(&*s.change.value)) {
                rc = BindText(stmt, 2, *text);
            } else {
                rc = sqlite3_bind_int64(stmt, 2, std::get<int>(*s.change.value));
            }
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
        }
        if (failed(rc)) {
            ok = false;
            break;
        }
    }
    if (ok && step(c.commit)) {
        ok = false;
    }
    if (ok) {
        // `failed` left SQLITE_DONE in the result; FlushLocked looks for SQLITE_OK.
        result = {};
        return result;
    }
    // Zero means the transaction is still open. After some errors, a full disk for one, SQLite may
    // have rolled back by itself, and a second ROLLBACK would fail.
    if (sqlite3_get_autocommit(c.db) == 0) {
        StatementUse use(c.rollback);
        if (sqlite3_step(c.rollback) != SQLITE_DONE) {
            result.message += "; rollback failed: " + c.Message();
        }
    }
    return result;
}

// Pauses of the background writer between attempts on a busy file.
constexpr int kFirstPauseMs = 5;
// The pauses double from 5 ms: 5, 10, 20, 40, 80, 160, 320, then 500 from there on.
constexpr int kLongestPauseMs = 500;

}  // namespace

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, Log& log, Access access,
                         StoreTrouble trouble, fs::path file, int busyTimeoutMs)
    : db_(std::move(connection)),
      log_(log),
      file_(std::move(file)),
      busyTimeoutMs_(std::max(0, busyTimeoutMs)),
      nextWritableTry_(std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryPauseMs)),
      access_(access),
      trouble_(trouble) {}

SqliteStore::~SqliteStore() {
    if (!closed_) {
        Close(busyTimeoutMs_);
    } else if (WaitingWrites() > lostAtClose_ && !FlushWaiting(0, {})) {
        log_.Error("store: closing with " + std::to_string(WaitingWrites()) +
                   " change(s) made after the store was closed; they are lost");
    }
    // The reading connection goes first, so the writing one, closing last, folds the journal into
    // the file and removes it.
    reader_.reset();
}

std::size_t SqliteStore::Close(int waitMs, const std::function<bool()>& giveUp) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    {
        // The writer saves what was written last, as it does in play; only what it could not save
        // (a held or failing file) is left for the wait below.
        std::unique_lock<std::mutex> state(stateMutex_);
        const std::uint64_t upTo = written_;
        while (settled_ < upTo && writer_.joinable() && Clock::now() < deadline && !(giveUp && giveUp())) {
            settledChanged_.wait_for(state, std::chrono::milliseconds(20));
        }
        stopWriter_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
    closed_ = true;
    const long left = std::max<long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    const bool saved = FlushWaiting(static_cast<int>(left), giveUp);
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        settled_ = written_;
    }
    settledChanged_.notify_all();
    if (saved) {
        return 0;
    }
    const std::size_t lost = WaitingWrites();
    lostAtClose_ = lost;
    log_.Error("store: closing with " + std::to_string(lost) + " change(s) that could not be saved (" +
               Say(Trouble()) + "); they are lost");
    return lost;
}

std::string SqliteStore::Digest(std::string_view value) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : value) {
        // Without the cast a byte such as 0xFF could be -1 as a char and flip all 64 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Lets go of stateMutex_ before the caller takes dbMutex_. A change saved in between is not
// missed: FlushLocked forgets it only after the commit, so the file has it by then.
std::optional<PendingWrites::Change> SqliteStore::Kept(const std::string& key) const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return pending_.Find(key);
}

template <typename Read>
auto SqliteStore::Reading(Read&& read) const {
    {
        std::lock_guard<std::mutex> lock(readMutex_);
        if (reader_) {
            return read(reader_.get());
        }
    }
    std::lock_guard<std::mutex> lock(dbMutex_);
    return read(db_.get());
}

void SqliteStore::OpenReaderLocked() {
    std::unique_ptr<Connection> reader;
    if (access_ == Access::Full && db_) {
        reader = OpenReading(file_.string(), busyTimeoutMs_);
        if (!reader) {
            log_.Error("store: cannot open a second connection to read " + file_.string() +
                       "; reads wait while a change is saved");
        }
    }
    std::lock_guard<std::mutex> lock(readMutex_);
    reader_ = std::move(reader);
}

bool SqliteStore::HasKey(const std::string& key) const {
    if (const auto kept = Kept(key)) {
        return kept->value.has_value();
    }
    return Reading([&](Connection* c) {
        if (c == nullptr) {
            return false;
        }
        StatementUse use(c->select);
        BindText(c->select, 1, key);
        const int rc = sqlite3_step(c->select);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + c->Message());
        }
        return rc == SQLITE_ROW;
    });
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) const {
    if (const auto kept = Kept(key)) {
        const std::string* text = kept->value ? std::get_if<std::string>(&*kept->value) : nullptr;
        return text != nullptr ? *text : def;
    }
    return Reading([&](Connection* c) -> std::string {
        if (c == nullptr) {
            return def;
        }
        StatementUse use(c->select);
        BindText(c->select, 1, key);
        const int rc = sqlite3_step(c->select);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_type(c->select, 0) != SQLITE_TEXT) {
                return def;
            }
            const auto* text = static_cast<const char*>(sqlite3_column_blob(c->select, 0));
            const int bytes = sqlite3_column_bytes(c->select, 0);
            return text != nullptr && bytes > 0 ? std::string(text, static_cast<std::size_t>(bytes))
                                                : std::string();
        }
        if (rc != SQLITE_DONE) {
            log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + c->Message());
        }
        return def;
    });
}

int SqliteStore::GetInt(const std::string& key, int def) const {
    if (const auto kept = Kept(key)) {
        const int* number = kept->value ? std::get_if<int>(&*kept->value) : nullptr;
        return number != nullptr ? *number : def;
    }
    return Reading([&](Connection* c) {
        if (c == nullptr) {
            return def;
        }
        StatementUse use(c->select);
        BindText(c->select, 1, key);
        const int rc = sqlite3_step(c->select);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_type(c->select, 0) != SQLITE_INTEGER) {
                return def;
            }
            const sqlite3_int64 value = sqlite3_column_int64(c->select, 0);
            if (value < INT_MIN || value > INT_MAX) {
                log_.Error("store: key " + QuoteForLog(key) + " holds " + std::to_string(value) +
                           ", which does not fit an int; using the default");
                return def;
            }
            return static_cast<int>(value);
        }
        if (rc != SQLITE_DONE) {
            log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + c->Message());
        }
        return def;
    });
}

std::optional<KeyValueStore::StoredValue> SqliteStore::GetStored(const std::string& key) const {
    if (const auto kept = Kept(key)) {
        if (!kept->value) {
            return std::nullopt;
        }
        return StoredValue{std::holds_alternative<int>(*kept->value) ? "integer" : "text", *kept->value};
    }
    return Reading([&](Connection* c) -> std::optional<StoredValue> {
        if (c == nullptr) {
            return std::nullopt;
        }
        StatementUse use(c->select);
        BindText(c->select, 1, key);
        const int rc = sqlite3_step(c->select);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) {
                log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + c->Message());
            }
            return std::nullopt;
        }
        sqlite3_stmt* row = c->select;
        const int type = sqlite3_column_type(row, 0);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 0);
            if (value >= INT_MIN && value <= INT_MAX) {
                return StoredValue{"integer", static_cast<int>(value)};
            }
            return StoredValue{"integer", std::to_string(value)};
        }
        // Read after the type: a real is converted to its text here, which changes the type SQLite
        // reports.
        const auto* bytes = static_cast<const char*>(
            type == SQLITE_FLOAT ? static_cast<const void*>(sqlite3_column_text(row, 0))
                                 : sqlite3_column_blob(row, 0));
        const int size = sqlite3_column_bytes(row, 0);
        std::string value =
            bytes != nullptr && size > 0 ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
        switch (type) {
            case SQLITE_FLOAT:
                return StoredValue{"real", std::move(value)};
            case SQLITE_BLOB:
                return StoredValue{"blob", std::move(value)};
            case SQLITE_NULL:
                return StoredValue{"null", std::string()};
            default:
                return StoredValue{"text", std::move(value)};
        }
    });
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    Commit({{key, value}});
}

void SqliteStore::SetInt(const std::string& key, int value) {
    Commit({{key, value}});
}

void SqliteStore::DeleteKey(const std::string& key) {
    Commit({{key, std::nullopt}});
}

bool SqliteStore::SetMany(const std::vector<Entry>& entries) {
    if (entries.empty()) {
        return true;
    }
    std::vector<Change> changes;
    changes.reserve(entries.size());
    for (const Entry& e : entries) {
        changes.push_back({e.key, e.value});
    }
    // One Put and one batch, so the entries reach the file together or not at all.
    return Commit(changes);
}

std::vector<std::string> SqliteStore::Keys() const {
    // The changes still waiting are taken before the file is read. The writer may save some of
    // them in between and forget them; the file read after that has them. Taken the other way
    // round, a key saved between the two reads would be in neither.
    std::vector<Stamped> waiting;
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        waiting = pending_.Snapshot();
    }
    std::set<std::string> keys = Reading([&](Connection* c) {
        std::set<std::string> found;
        if (c == nullptr) {
            return found;
        }
        sqlite3_stmt* list = nullptr;
        if (sqlite3_prepare_v2(c->db, "SELECT key FROM kv", -1, &list, nullptr) != SQLITE_OK) {
            log_.Error("store: cannot list the keys: " + c->Message());
            sqlite3_finalize(list);
            return found;
        }
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
            const auto* key = static_cast<const char*>(sqlite3_column_blob(list, 0));
            const int bytes = sqlite3_column_bytes(list, 0);
            found.insert(key != nullptr && bytes > 0 ? std::string(key, static_cast<std::size_t>(bytes))
                                                     : std::string());
        }
        if (rc != SQLITE_DONE) {
            log_.Error("store: cannot list every key: " + c->Message());
        }
        sqlite3_finalize(list);
        return found;
    });
    for (const Stamped& s : waiting) {
        if (s.change.value) {
            keys.insert(s.change.key);
        } else {
            keys.erase(s.change.key);
        }
    }
    return {keys.begin(), keys.end()};
}

bool SqliteStore::ReplaceAll(const std::vector<Entry>& entries) {
    std::set<std::string> named;
    for (const Entry& e : entries) {
        named.insert(e.key);
    }
    std::vector<Change> changes;
    for (const std::string& key : Keys()) {
        if (named.count(key) == 0) {
            changes.push_back({key, std::nullopt});
        }
    }
    for (const Entry& e : entries) {
        changes.push_back({e.key, e.value});
    }
    return changes.empty() || Commit(changes);
}

bool SqliteStore::Commit(const std::vector<Change>& changes) {
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        pending_.Put(changes);
        ++written_;
        if (!stopWriter_) {
            if (!writer_.joinable()) {
                writer_ = std::thread(&SqliteStore::WriterLoop, this);
            }
            wake_.notify_all();
            return true;
        }
    }
    // The store is closed (the game is quitting): saved here and now, without waiting for the file.
    bool saved = false;
    {
        std::lock_guard<std::mutex> lock(dbMutex_);
        if (access_ != Access::ReadOnly || TryWritableLocked(0, false)) {
            saved = FlushLocked(0) == Outcome::Saved;
        }
    }
    std::lock_guard<std::mutex> state(stateMutex_);
    settled_ = written_;
    return saved;
}

bool SqliteStore::TryWritableLocked(int waitMs, bool force) {
    if (access_ != Access::ReadOnly) {
        return access_ == Access::Full;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < nextWritableTry_) {
        return false;
    }
    nextWritableTry_ = now + std::chrono::milliseconds(kRetryPauseMs);
    FileAttempt attempt = TryFile(file_, waitMs, log_);
    if (attempt.access != Access::Full || !attempt.connection) {
        std::lock_guard<std::mutex> state(stateMutex_);
        if (!attempt.damage && attempt.access == Access::ReadOnly) {
            trouble_ = attempt.trouble;  // the reason may have changed (the other program let go)
        }
        return false;
    }
    db_ = std::move(attempt.connection);
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        access_ = Access::Full;
        trouble_ = StoreTrouble::None;
    }
    OpenReaderLocked();
    log_.Info("store: " + file_.string() + " can be written now; saving the changes kept in memory");
    return true;
}

SqliteStore::Outcome SqliteStore::FlushLocked(int waitMs) {
    std::vector<Stamped> batch;
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        batch = pending_.Snapshot();
    }
    if (batch.empty()) {
        return Outcome::Saved;
    }
    TransactionResult result;
    // Only the file's commits are traced: they are what a kill may have cut short.
    const bool trace = traceCommits_ && access_ == Access::Full;
    if (access_ == Access::ReadOnly) {
        return Outcome::Failed;  // kept until the file can be written
    }
    if (!db_) {
        result = {SQLITE_CANTOPEN, "no database"};
    } else {
        const long number = ++commits_;
        if (trace) {
            log_.Info("store: saving #" + std::to_string(number) + ": " + Describe(batch));
        }
        db_->waitMs = waitMs;
        result = RunTransaction(*db_, batch);
        db_->waitMs = busyTimeoutMs_;
        if (result.rc == SQLITE_OK && trace) {
            log_.Info("store: saved #" + std::to_string(number));
        }
    }

    Outcome outcome = Outcome::Saved;
    std::string error;
    std::string info;
    std::function<void(StoreTrouble, const std::string&)> notify;
    StoreTrouble trouble = StoreTrouble::Other;
    bool wake = false;
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        const Failure failure = Classify(result.rc);
        if (result.rc == SQLITE_OK) {
            pending_.Forget(batch);
            if (health_ == Health::Failing) {
                info = "store: saving works again; every kept change is in the file now";
            } else if (health_ == Health::Busy) {
                info = "store: the file is free again; the waiting changes are saved";
            }
            health_ = Health::Ok;
            heldTold_ = false;
            failingTrouble_ = StoreTrouble::None;
            wake = !pending_.empty();
        } else if (failure == Failure::Refused) {
            outcome = Outcome::Refused;
            pending_.Forget(batch);
            error = "store: failed to " + std::string(Action(batch)) + " key " + KeyList(batch) + ": " +
                    result.message;
        } else if (failure == Failure::Busy) {
            outcome = Outcome::Busy;
            if (health_ != Health::Busy) {
                error = "store: the file is held by another program; " + std::to_string(pending_.size()) +
                        " change(s) wait in memory and are saved as soon as it is free";
                busySince_ = std::chrono::steady_clock::now();
            }
            health_ = Health::Busy;
            wake = true;
        } else {
            outcome = Outcome::Failed;
            trouble = TroubleOf(result.rc, db_ ? sqlite3_system_errno(db_->db) : 0);
            failingTrouble_ = trouble;
            if (health_ != Health::Failing) {
                error = "store: cannot save key " + KeyList(batch) + " right now (" + result.message +
                        "); the changes are kept in memory and tried again with the next change";
                notify = onFailure_;
            }
            health_ = Health::Failing;
        }
    }
    if (!error.empty()) {
        log_.Error(error);
    }
    if (!info.empty()) {
        log_.Info(info);
    }
    if (notify) {
        notify(trouble, result.message);
    }
    if (wake) {
        WakeWriter();
    }
    return outcome;
}

// Starts the writer on first need, so a store whose saves go through at once has no extra thread.
// The new thread begins by locking stateMutex_, so it waits until `writer_` is assigned.
void SqliteStore::WakeWriter() {
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        if (stopWriter_) {
            return;
        }
        if (!writer_.joinable()) {
            writer_ = std::thread(&SqliteStore::WriterLoop, this);
        }
    }
    wake_.notify_all();
}

bool SqliteStore::WriterHasWork() const {
    if (written_ > settled_) {
        return true;  // new writes: tried at once, whatever the file's state
    }
    switch (access_) {
        case Access::Full:
            return !pending_.empty() && health_ != Health::Failing;
        case Access::ReadOnly:
            return !pending_.empty();
        case Access::Unreadable:
            return !readableTold_;
        case Access::Memory:
            break;
    }
    return false;
}

// Folds the journal into the file on the writer's thread, so the quit's closing of the last
// connection finds nothing left to copy and sync. A held file is left as it is: the close folds it.
void SqliteStore::FoldJournal() {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (db_ && db_->db != nullptr) {
        sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

void SqliteStore::WriterLoop() {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    int pauseMs = kFirstPauseMs;
    // When the held, read-only or unreadable file is tried next; unset while there is no such wait.
    std::optional<Clock::time_point> retryAt;
    std::unique_lock<std::mutex> state(stateMutex_);
    for (;;) {
        wake_.wait(state, [this] { return stopWriter_ || WriterHasWork(); });
        if (stopWriter_) {
            const bool full = access_ == Access::Full;
            state.unlock();
            if (full) {
                FoldJournal();
            }
            return;
        }
        const std::uint64_t upTo = written_;
        const bool fresh = upTo > settled_;
        if (fresh && access_ == Access::Full && health_ == Health::Busy) {
            // Another program holds the file: the new writes wait with the others for the next try,
            // as far as the disk lets them now.
            settled_ = upTo;
            settledChanged_.notify_all();
            continue;
        }
        bool retry = false;
        if (!fresh) {
            // Nothing new: the kept writes wait for the file. The pauses grow while another program
            // holds it, so a long hold costs little; a file that cannot be written or read is tried
            // once a second.
            if (!retryAt) {
                retryAt = Clock::now() + milliseconds(access_ == Access::Full ? pauseMs : kRetryPauseMs);
            }
            if (wake_.wait_until(state, *retryAt, [this] { return stopWriter_ || written_ > settled_; })) {
                continue;  // stopped, or new writes to take first
            }
            retryAt.reset();
            retry = true;
            if (access_ == Access::Full && health_ == Health::Busy) {
                pauseMs = std::min(pauseMs * 2, kLongestPauseMs);
            }
        }
        const Access access = access_;
        state.unlock();
        std::function<void()> readable;
        if (access == Access::Unreadable && retry) {
            // Looked at without the database lock: the game's reads of the memory copy go on meanwhile.
            FileAttempt attempt = TryFile(file_, 0, log_);
            std::lock_guard<std::mutex> lockState(stateMutex_);
            if (!attempt.damage && attempt.access != Access::Unreadable && !readableTold_ && onReadable_) {
                readableTold_ = true;
                readable = onReadable_;
            }
        } else {
            std::lock_guard<std::mutex> lock(dbMutex_);
            if (access_ != Access::ReadOnly || TryWritableLocked(0, retry)) {
                FlushLocked(0);  // to the file, or to the memory copy of a store without one
            }
        }
        if (readable) {
            readable();
        }
        state.lock();
        if (health_ != Health::Busy) {
            pauseMs = kFirstPauseMs;
        }
        settled_ = std::max(settled_, upTo);
        settledChanged_.notify_all();
        if (health_ == Health::Busy && !heldTold_ && onHeld_ &&
            Clock::now() - busySince_ >= milliseconds(heldNoticeMs_)) {
            heldTold_ = true;
            const std::function<void()> held = onHeld_;
            state.unlock();
            held();
            state.lock();
        }
    }
}

std::uint64_t SqliteStore::LastWrite() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return written_;
}

bool SqliteStore::Settled(std::uint64_t write) const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return settled_ >= write;
}

bool SqliteStore::WaitSettled(int waitMs) {
    std::unique_lock<std::mutex> state(stateMutex_);
    const std::uint64_t upTo = written_;
    return settledChanged_.wait_for(state, std::chrono::milliseconds(std::max(0, waitMs)), [this, upTo] {
        return settled_ >= upTo || stopWriter_;
    }) && settled_ >= upTo;
}

bool SqliteStore::FlushWaiting(int waitMs, const std::function<bool()>& giveUp) {
    using Clock = std::chrono::steady_clock;
    constexpr long kStepMs = 100;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    for (;;) {
        const auto started = Clock::now();
        const long left = std::max<long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - started).count());
        const int step = static_cast<int>(std::min(left, kStepMs));
        bool held = false;
        {
            std::lock_guard<std::mutex> lock(dbMutex_);
            if (TryWritableLocked(step, true) || access_ != Access::ReadOnly) {
                held = FlushLocked(step) == Outcome::Busy;
            } else {
                held = trouble_ == StoreTrouble::InUse;
            }
        }
        if (WaitingWrites() == 0) {
            return true;
        }
        if (!held || Clock::now() >= deadline || (giveUp && giveUp())) {
            return false;
        }
        if (Clock::now() - started < std::chrono::milliseconds(step)) {
            // The try came back before its time was up: do not spin on the other program's lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long>(step, 20)));
        }
    }
}

std::size_t SqliteStore::WaitingWrites() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    // Counts keys, not calls: a key set twice while waiting is one.
    return pending_.size();
}

bool SqliteStore::WritesFailing() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return health_ == Health::Failing;
}

void SqliteStore::SetFailureListener(std::function<void(StoreTrouble, const std::string&)> listener) {
    std::lock_guard<std::mutex> state(stateMutex_);
    onFailure_ = std::move(listener);
}

void SqliteStore::SetHeldListener(std::function<void()> listener, int afterMs) {
    std::lock_guard<std::mutex> state(stateMutex_);
    onHeld_ = std::move(listener);
    heldNoticeMs_ = std::max(0, afterMs);
}

void SqliteStore::SetReadableListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> state(stateMutex_);
    onReadable_ = std::move(listener);
}

bool SqliteStore::Reopen() {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (access_ != Access::Unreadable) {
        return false;
    }
    FileAttempt attempt = TryFile(file_, busyTimeoutMs_, log_);
    if (attempt.damage || attempt.access == Access::Unreadable) {
        std::lock_guard<std::mutex> state(stateMutex_);
        readableTold_ = false;
        wake_.notify_all();
        return false;
    }
    db_ = std::move(attempt.connection);
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        access_ = attempt.access;
        trouble_ = attempt.trouble;
        pending_ = PendingWrites();
        health_ = Health::Ok;
    }
    OpenReaderLocked();
    log_.Info("store: " + file_.string() + " can be read now" +
              (attempt.access == Access::Full
                   ? std::string()
                   : std::string(", though not written yet (") + Say(attempt.trouble) + ")") +
              "; what was written while it could not be read is dropped");
    return true;
}

bool SqliteStore::Unreadable() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return access_ == Access::Unreadable;
}

bool SqliteStore::InMemory() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    return access_ != Access::Full;
}

StoreTrouble SqliteStore::Trouble() const {
    std::lock_guard<std::mutex> state(stateMutex_);
    if (access_ != Access::Full) {
        return trouble_;
    }
    if (health_ == Health::Busy) {
        return StoreTrouble::InUse;
    }
    return health_ == Health::Failing ? failingTrouble_ : StoreTrouble::None;
}

}  // namespace vx
