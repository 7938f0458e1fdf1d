#include "platform/services/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace vx {

namespace fs = std::filesystem;

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* stmt : {select, upsert, remove, begin, commit, rollback}) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
    }

    std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "no database"; }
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
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Why a connection could not be set up; `unusable` means the file itself is bad (not a database,
// damaged, or its kv table has the wrong shape), as opposed to a file we could not get at.
struct SetupError {
    bool unusable;
    std::string message;
};

bool IsDamage(int rc) {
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

std::optional<SetupError> Setup(SqliteStore::Connection& c, const std::string& name, int busyTimeoutMs,
                                Log& log) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return SetupError{IsDamage(rc), c.Message()};
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, busyTimeoutMs);

    // Everything that can find the file unusable runs before anything is written to it, so a file
    // moved aside keeps exactly the bytes it had. The first read is where "not a database" shows.
    std::string check;
    rc = Exec(c.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        return SetupError{IsDamage(rc), c.Message()};
    }
    if (check != "ok") {
        return SetupError{true, "integrity check failed: " + check};
    }
    std::string tables;
    rc = Exec(c.db, "SELECT count(*) FROM sqlite_master WHERE name = 'kv'", &tables);
    if (rc != SQLITE_OK) {
        return SetupError{IsDamage(rc), c.Message()};
    }
    const bool hasTable = tables != "0";

    // An error from here on means what stands under the name kv is not our table.
    auto schemaError = [&c](int code) {
        return SetupError{IsDamage(code) || (code & 0xFF) == SQLITE_ERROR, c.Message()};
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

    std::string mode;
    rc = Exec(c.db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) {
        return SetupError{IsDamage(rc), c.Message()};
    }
    if (name != kMemoryName && mode != "wal") {
        log.Error("store: could not switch " + name + " to WAL journal (mode is \"" + mode + "\")");
    }
    rc = Exec(c.db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        return SetupError{IsDamage(rc), c.Message()};
    }
    if (!hasTable) {
        rc = Exec(c.db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) {
            return SetupError{IsDamage(rc), c.Message()};
        }
        if ((rc = prepareAll()) != SQLITE_OK) {
            return schemaError(rc);
        }
    }
    return std::nullopt;
}

// False for a file that holds bytes but not an SQLite header. Checked before SQLite opens the file,
// because opening one with a -wal beside it already rewrites the -shm and may delete the -wal.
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

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, Log& log, int busyTimeoutMs) {
    std::error_code ec;
    // An absolute name is never mistaken for ":memory:" or a "file:" URI.
    const fs::path path = fs::absolute(file, ec);
    if (ec || file.empty()) {
        log.Error("store: bad store path \"" + file.string() + "\"");
    } else {
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path(), ec);
        }
        auto connection = std::make_unique<Connection>();
        std::optional<SetupError> error;
        if (LooksLikeDatabase(path)) {
            error = Setup(*connection, path.string(), busyTimeoutMs, log);
        } else {
            error = SetupError{true, "the file does not start with an SQLite header"};
        }
        if (!error) {
            return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection), log, false));
        }
        connection.reset();  // closed before the file is moved
        if (error->unusable) {
            log.Error("store: " + path.string() + " is not a usable store (" + error->message + ")");
            if (std::optional<fs::path> aside = MoveAside(path, log)) {
                log.Error("store: moved the unusable store to " + aside->string() + "; starting a fresh one");
                connection = std::make_unique<Connection>();
                error = Setup(*connection, path.string(), busyTimeoutMs, log);
                if (!error) {
                    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection), log, false));
                }
                connection.reset();
                log.Error("store: cannot create a fresh store at " + path.string() + " (" + error->message +
                          ")");
            }
        } else {
            log.Error("store: cannot open " + path.string() + " (" + error->message + ")");
        }
    }

    log.Error("store: keeping values in memory for this run only; progress will not be saved");
    auto connection = std::make_unique<Connection>();
    if (std::optional<SetupError> error = Setup(*connection, kMemoryName, busyTimeoutMs, log)) {
        log.Error("store: cannot create an in-memory store either (" + error->message + ")");
        connection.reset();
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection), log, true));
}

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, Log& log, bool inMemory)
    : db_(std::move(connection)), log_(log), inMemory_(inMemory) {}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::HasKey(const std::string& key) const {
    if (!db_) {
        return false;
    }
    StatementUse use(db_->select);
    BindText(db_->select, 1, key);
    const int rc = sqlite3_step(db_->select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + db_->Message());
    }
    return rc == SQLITE_ROW;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) const {
    if (!db_) {
        return def;
    }
    StatementUse use(db_->select);
    BindText(db_->select, 1, key);
    const int rc = sqlite3_step(db_->select);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(db_->select, 0) != SQLITE_TEXT) {
            return def;
        }
        const auto* text = static_cast<const char*>(sqlite3_column_blob(db_->select, 0));
        const int bytes = sqlite3_column_bytes(db_->select, 0);
        return text != nullptr && bytes > 0 ? std::string(text, static_cast<std::size_t>(bytes))
                                            : std::string();
    }
    if (rc != SQLITE_DONE) {
        log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + db_->Message());
    }
    return def;
}

int SqliteStore::GetInt(const std::string& key, int def) const {
    if (!db_) {
        return def;
    }
    StatementUse use(db_->select);
    BindText(db_->select, 1, key);
    const int rc = sqlite3_step(db_->select);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(db_->select, 0) != SQLITE_INTEGER) {
            return def;
        }
        const sqlite3_int64 value = sqlite3_column_int64(db_->select, 0);
        if (value < INT_MIN || value > INT_MAX) {
            log_.Error("store: key " + QuoteForLog(key) + " holds " + std::to_string(value) +
                       ", which does not fit an int; using the default");
            return def;
        }
        return static_cast<int>(value);
    }
    if (rc != SQLITE_DONE) {
        log_.Error("store: failed to read key " + QuoteForLog(key) + ": " + db_->Message());
    }
    return def;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    Write("write", key, true, [&value](sqlite3_stmt* stmt) { return BindText(stmt, 2, value); });
}

void SqliteStore::SetInt(const std::string& key, int value) {
    Write("write", key, true, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 2, value); });
}

void SqliteStore::DeleteKey(const std::string& key) {
    Write("delete", key, false, [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool SqliteStore::SetMany(const std::vector<Entry>& entries) {
    if (entries.empty()) {
        return true;
    }
    std::string what = QuoteForLog(entries.front().key);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        what += ", " + QuoteForLog(entries[i].key);
    }
    return Transaction("write", what, [this, &entries]() {
        for (const Entry& e : entries) {
            StatementUse use(db_->upsert);
            int rc = BindText(db_->upsert, 1, e.key);
            if (rc == SQLITE_OK) {
                if (const auto* text = std::get_if<std::string>(&e.value)) {
                    rc = BindText(db_->upsert, 2, *text);
                } else {
                    rc = sqlite3_bind_int64(db_->upsert, 2, std::get<int>(e.value));
                }
            }
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(db_->upsert);
            }
            if (rc != SQLITE_DONE) {
                return rc;
            }
        }
        return SQLITE_DONE;
    });
}

template <typename BindValue>
void SqliteStore::Write(const char* action, const std::string& key, bool upsert, BindValue&& bindValue) {
    Transaction(action, QuoteForLog(key), [&]() {
        sqlite3_stmt* stmt = upsert ? db_->upsert : db_->remove;
        StatementUse use(stmt);
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK) {
            rc = bindValue(stmt);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
        }
        return rc;
    });
}

bool SqliteStore::Transaction(const char* action, const std::string& keys, const std::function<int()>& body) {
    auto fail = [&](const std::string& message) {
        log_.Error("store: failed to " + std::string(action) + " key " + keys + ": " + message);
    };
    if (!db_) {
        fail("no database");
        return false;
    }
    {
        StatementUse use(db_->begin);
        if (sqlite3_step(db_->begin) != SQLITE_DONE) {
            fail(db_->Message());
            return false;
        }
    }
    bool ok = body() == SQLITE_DONE;
    std::string error = ok ? std::string() : db_->Message();
    if (ok) {
        StatementUse use(db_->commit);
        if (sqlite3_step(db_->commit) != SQLITE_DONE) {
            ok = false;
            error = db_->Message();
        }
    }
    if (ok) {
        return true;
    }
    if (sqlite3_get_autocommit(db_->db) == 0) {
        StatementUse use(db_->rollback);
        if (sqlite3_step(db_->rollback) != SQLITE_DONE) {
            error += "; rollback failed: " + db_->Message();
        }
    }
    fail(error);
    return false;
}

}  // namespace vx
