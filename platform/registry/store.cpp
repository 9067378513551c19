// The registry's database. One connection per process, opened on first use
// and kept; WAL lets readers run beside a writer, the busy timeout makes a
// writer wait for another instead of failing, and every change is one
// transaction, so a process killed in a write leaves the last good state.
//
// A file that is not our registry, or that SQLite finds damaged, is never
// rebuilt or written over: every call fails with ERROR_BADDB or
// ERROR_REGISTRY_CORRUPT until a person deals with it.
#include "registry/store.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include "kernel/device_root.h"
#include "kernel/idle_release.h"
#include "registry/registry_health.h"

namespace {

// "ORBR" in the database header marks a device registry.
constexpr int kApplicationId = 0x4F524252;
// 1: values listed by name; 2: values listed in the order first set (seq);
// 3: values in a rowid table, with an index of their order.
constexpr int kSchemaVersion = 3;
constexpr int kBusyTimeoutMs = 10000;

const char* const kSql[kStatementCount] = {
    "SELECT id FROM registry_key WHERE parent = ?1 AND fold = ?2",
    "SELECT 1 FROM registry_key WHERE id = ?1",
    "INSERT INTO registry_key(parent, name, fold) VALUES (?1, ?2, ?3)",
    // length() of a blob is read from the row's header, without its pages.
    ("SELECT type, length(data), CASE WHEN length(data) <= ?3 THEN data END, id FROM registry_value "
     "WHERE key = ?1 AND fold = ?2"),
    ("INSERT INTO registry_value(key, name, fold, type, data, seq) VALUES (?1, ?2, ?3, ?4, ?5, "
     "(SELECT coalesce(max(seq), 0) + 1 FROM registry_value WHERE key = ?1)) "
     "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"),
    "DELETE FROM registry_value WHERE key = ?1 AND fold = ?2",
    "SELECT name, fold FROM registry_key WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
    "SELECT name, fold FROM registry_key WHERE parent = ?1 AND fold > ?2 ORDER BY fold LIMIT 1",
    ("SELECT name, type, length(data), CASE WHEN length(data) <= ?3 THEN data END, seq, fold "
     "FROM registry_value WHERE key = ?1 ORDER BY seq, fold LIMIT 1 OFFSET ?2"),
    ("SELECT name, type, length(data), CASE WHEN length(data) <= ?3 THEN data END, seq, fold "
     "FROM registry_value WHERE key = ?1 AND (seq, fold) > (?2, ?4) ORDER BY seq, fold LIMIT 1"),
    "PRAGMA data_version",
    "DELETE FROM registry_key WHERE id = ?1",
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// The table of values, by the name it is made under. A rowid table, so that
// a part of a large value can be read without the rest (blob I/O); values
// are listed by their order index.
std::string ValueTable(const char* name) {
    return std::string("CREATE TABLE ") + name +
           " ("
           " id INTEGER PRIMARY KEY,"
           " key INTEGER NOT NULL REFERENCES registry_key(id) ON DELETE CASCADE,"
           " name TEXT NOT NULL,"
           " fold BLOB NOT NULL,"
           " type INTEGER NOT NULL,"
           " data BLOB NOT NULL,"
           " seq INTEGER NOT NULL DEFAULT 0,"
           " UNIQUE(key, fold));";
}
const char kValueOrder[] = "CREATE INDEX registry_value_order ON registry_value(key, seq, fold);";

// Roots have no parent; deleting a key deletes its subtree and values.
std::string Schema() {
    return "CREATE TABLE registry_key ("
           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
           " parent INTEGER REFERENCES registry_key(id) ON DELETE CASCADE,"
           " name TEXT NOT NULL,"
           " fold BLOB NOT NULL,"
           " UNIQUE(parent, fold));" +
           ValueTable("registry_value") + kValueOrder +
           "INSERT INTO registry_key(id, parent, name, fold) VALUES"
           " (1, NULL, 'HKEY_CLASSES_ROOT', X''),"
           " (2, NULL, 'HKEY_CURRENT_USER', X''),"
           " (3, NULL, 'HKEY_LOCAL_MACHINE', X'');";
}

struct Connection {
    sqlite3* db = nullptr;
    bool broken = false;    // damage seen: drop the connection at the next call
    bool readOnly = false;  // the disk let only reading be had (OpenForReading)
    sqlite3_stmt* statements[kStatementCount] = {};
};
Connection g_connection;
std::string g_failure;
std::mutex g_callLock;  // constant-initialised: there before and after every other object

// Called with the lock held.
void Disconnect() {
    if (!g_connection.db) return;
    for (auto& stmt : g_connection.statements) {
        Sql().sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    Sql().sqlite3_close_v2(g_connection.db);
    g_connection.db = nullptr;
    g_connection.broken = false;
    g_connection.readOnly = false;
}

// A failure to open a file for want of descriptors is told apart from every
// other: the registry is there, the process has no room to open it.
bool OutOfDescriptors(sqlite3* db, int code) {
    int primary = code & 0xFF;
    if (!db || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR)) return false;
    int error = Sql().sqlite3_system_errno(db);
    return error == EMFILE || error == ENFILE;
}

// The disk refused to hold what SQLite needed to write: the -shm file could
// not be made or grown, or a write found no space.
bool DiskRefused(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

LONG StatusFor(int code) {
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return ERROR_SUCCESS;
    case SQLITE_NOTADB: return ERROR_BADDB;
    case SQLITE_CORRUPT: return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
    case SQLITE_READONLY:
    case SQLITE_FULL: return ERROR_CANTWRITE;
    case SQLITE_IOERR: return ERROR_CANTREAD;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_SHARING_VIOLATION;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CONSTRAINT: return ERROR_KEY_DELETED;  // a row whose key went away
    default: return ERROR_BADDB;
    }
}

LONG StatusOf(sqlite3* db, int code) {
    return OutOfDescriptors(db, code) ? ERROR_TOO_MANY_OPEN_FILES : StatusFor(code);
}

LONG Fail(sqlite3* db, int code, const std::string& what) {
    g_failure = what;
    if (db && Sql().sqlite3_errmsg(db)) {
        g_failure += ": ";
        g_failure += Sql().sqlite3_errmsg(db);
    } else {
        g_failure += ": ";
        g_failure += Sql().sqlite3_errstr(code);
    }
    if (OutOfDescriptors(db, code)) g_failure += " (too many open files)";
    return StatusOf(db, code);
}

// Runs a statement that yields one integer (or none: *value stays 0).
int QueryInt(sqlite3* db, const char* sql, long long* value) {
    *value = 0;
    sqlite3_stmt* stmt = nullptr;
    int rc = Sql().sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = Sql().sqlite3_step(stmt);
        if (rc == SQLITE_ROW) *value = Sql().sqlite3_column_int64(stmt, 0);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    Sql().sqlite3_finalize(stmt);
    return rc;
}

// A fresh, empty file becomes a registry. The check runs again under the
// write lock: another process may have made the schema meanwhile.
int CreateSchemaIfEmpty(sqlite3* db, bool* foreign) {
    int rc = Sql().sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    long long appId = 0, tables = 0;
    rc = QueryInt(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &tables);
    if (rc == SQLITE_OK && appId == 0 && tables == 0) {
        rc = Sql().sqlite3_exec(db, Schema().c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
            rc = Sql().sqlite3_exec(db, marks.c_str(), nullptr, nullptr, nullptr);
        }
    } else if (rc == SQLITE_OK && appId != kApplicationId) {
        *foreign = true;
    }
    if (rc == SQLITE_OK && !*foreign) return Sql().sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    Sql().sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// An older registry is brought up to date under the write lock, once, by
// whichever process comes first. Schema 1 gets the order of its values: the
// ones it holds keep their order by name, before every value set from then
// on. Schema 2 has its values moved into the rowid table.
int MigrateSchema(sqlite3* db) {
    long long version = 0;
    int rc = QueryInt(db, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK || version >= kSchemaVersion) return rc;
    rc = Sql().sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = QueryInt(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK && version < 2)
        rc = Sql().sqlite3_exec(db, "ALTER TABLE registry_value ADD COLUMN seq INTEGER NOT NULL DEFAULT 0", nullptr,
                                nullptr, nullptr);
    if (rc == SQLITE_OK && version < 3) {
        std::string move = ValueTable("registry_value_moved") +
                           "INSERT INTO registry_value_moved(key, name, fold, type, data, seq)"
                           " SELECT key, name, fold, type, data, seq FROM registry_value;"
                           "DROP TABLE registry_value;"
                           "ALTER TABLE registry_value_moved RENAME TO registry_value;" +
                           kValueOrder + "PRAGMA user_version = 3";
        rc = Sql().sqlite3_exec(db, move.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) return Sql().sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    Sql().sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// A cheap structural check of every page, so that damage shows at once and
// not in the middle of some later write.
int CheckDatabase(sqlite3* db, bool* damaged) {
    sqlite3_stmt* stmt = nullptr;
    int rc = Sql().sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = Sql().sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* verdict = Sql().sqlite3_column_text(stmt, 0);
        *damaged = !verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok";
        rc = SQLITE_OK;
    }
    Sql().sqlite3_finalize(stmt);
    return rc;
}

void DisconnectNow() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    Disconnect();
}

void LockAndDisconnect() {
    RegistryLock().lock();
    Disconnect();
}

void UnlockAfterFork() { RegistryLock().unlock(); }

bool g_notesForPerson = true;
std::string g_lastNote;

// The programs show no registry failure (they take their defaults), so the
// platform says on standard error, once for each reason, why the registry
// could not be used.
void NoteForPerson(const std::string& text) {
    if (!g_notesForPerson || text.empty() || text == g_lastNote) return;
    g_lastNote = text;
    fprintf(stderr, "%s: the device registry: %s\n", program_invocation_short_name, text.c_str());
}

void ConfigureOnce() {
    static bool configured = false;
    if (configured) return;
    configured = true;
    // No allocation statistics: they cost a mutex on every allocation.
    Sql().sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // The registry reads a few pages: no bulk page cache made ahead for
    // each connection, which a resident program would hold for good.
    Sql().sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    // An SQLite connection must not cross fork: SQLite's record of the
    // locks this process holds would be wrong in the child. The parent
    // closes it and opens it again at its next call. The lock is held
    // across the fork, so that the child never inherits it taken by a
    // thread it does not have.
    pthread_atfork(LockAndDisconnect, UnlockAfterFork, UnlockAfterFork);
}

// The path as a URI's path: the characters a URI gives a meaning escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    char escape[4];
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out;
}

// A connection that only reads, for a disk that has no room for the -shm
// file SQLite shares between processes (or holds one cut short): SQLite
// then opens that file for reading alone and keeps the index of the
// write-ahead log in its own memory, so the registry still answers as it
// stands, the log included. Only a registry of this layout is read so; a
// write needs the real connection (Transaction).
int OpenForReading(const std::string& path, sqlite3** out) {
    // The -shm file must be there to be opened for reading; made empty, it
    // takes no space.
    int fd = open((path + "-shm").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd >= 0) close(fd);
    std::string uri = "file:" + UriPath(path) + "?mode=ro&readonly_shm=1";
    sqlite3* db = nullptr;
    int rc = Sql().sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    long long appId = 0, version = 0;
    if (rc == SQLITE_OK) {
        Sql().sqlite3_extended_result_codes(db, 1);
        Sql().sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = QueryInt(db, "PRAGMA application_id", &appId);
    }
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK && (appId != kApplicationId || version != kSchemaVersion)) rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
        Sql().sqlite3_close_v2(db);
        return rc;
    }
    *out = db;
    return SQLITE_OK;
}

// Opens the connection that reads and writes; *diskRefused tells a failure
// for want of disk space from every other.
LONG OpenForWriting(const std::string& path, bool* diskRefused) {
    *diskRefused = false;
    sqlite3* db = nullptr;
    // SQLite's own mutex is not needed: every use of the connection holds
    // the registry's lock (RegistryCall).
    int rc = Sql().sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        LONG status = Fail(db, rc, "cannot open " + path);
        *diskRefused = DiskRefused(rc) && status != ERROR_TOO_MANY_OPEN_FILES;
        Sql().sqlite3_close_v2(db);
        return status;
    }
    Sql().sqlite3_extended_result_codes(db, 1);
    Sql().sqlite3_busy_timeout(db, kBusyTimeoutMs);

    long long appId = 0;
    rc = QueryInt(db, "PRAGMA application_id", &appId);
    bool foreign = false, damaged = false;
    if (rc == SQLITE_OK && appId == 0) rc = CreateSchemaIfEmpty(db, &foreign);
    else if (rc == SQLITE_OK && appId != kApplicationId) foreign = true;
    if (rc == SQLITE_OK && !foreign) rc = CheckDatabase(db, &damaged);
    if (rc == SQLITE_OK && !foreign && !damaged) rc = MigrateSchema(db);
    LONG status = ERROR_SUCCESS;
    if (rc != SQLITE_OK) {
        status = Fail(db, rc, path);
        *diskRefused = DiskRefused(rc) && status != ERROR_TOO_MANY_OPEN_FILES;
    } else if (foreign) {
        g_failure = path + ": not a device registry (a database of something else); left untouched";
        status = ERROR_BADDB;
    } else if (damaged) {
        g_failure = path + ": the database is damaged (integrity check failed); left untouched";
        status = ERROR_REGISTRY_CORRUPT;
    }
    if (status != ERROR_SUCCESS) {
        Sql().sqlite3_close_v2(db);
        return status;
    }
    // WAL may be refused for a moment while another process holds the file
    // in the old journal mode; that process (or the next open) switches it.
    Sql().sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    Sql().sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    g_connection.db = db;
    return ERROR_SUCCESS;
}

// With `readingWillDo`, a disk without room gives a connection that only
// reads rather than none.
LONG Open(bool readingWillDo) {
    if (!SqliteLib()) {
        g_failure = "the registry cannot be opened: SQLite (libsqlite3.so.0) cannot be loaded";
        NoteForPerson(g_failure);
        return ERROR_CANTOPEN;
    }
    ConfigureOnce();
    std::string path = RegistryDatabasePath();
    // A new device is populated on the way to its path, and its population
    // writes the registry: that opened the connection already.
    if (g_connection.db) return ERROR_SUCCESS;
    bool diskRefused = false;
    LONG status = OpenForWriting(path, &diskRefused);
    if (status == ERROR_SUCCESS) return status;
    sqlite3* reader = nullptr;
    // A write reports its failure by its status alone.
    if (!readingWillDo) return status;
    if (diskRefused && OpenForReading(path, &reader) == SQLITE_OK) {
        g_connection.db = reader;
        g_connection.readOnly = true;
        NoteForPerson(g_failure + "; the registry is read, and cannot be written, until there is room");
        g_failure.clear();
        return ERROR_SUCCESS;
    }
    NoteForPerson(g_failure);
    return status;
}

// Closed at exit, so the last process leaves no WAL file behind.
struct ConnectionLifetime {
    ConnectionLifetime() {
        RegisterDeviceResetHook(DisconnectNow);
        RegisterIdleRelease(ReleaseRegistryPageCache);
    }
    ~ConnectionLifetime() { DisconnectNow(); }
} g_lifetime;

}  // namespace

std::string RegistryDatabasePath() { return DeviceRoot() + "/registry.db"; }

std::string RegistryFailureText() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    return g_failure;
}

std::mutex& RegistryLock() { return g_callLock; }

void QuietRegistryNotes() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    g_notesForPerson = false;
}

RegistryCall::RegistryCall() {
    DeviceRoot();
    RegistryLock().lock();
}

RegistryCall::~RegistryCall() { RegistryLock().unlock(); }

LONG RegistryConnect() {
    if (g_connection.broken) Disconnect();
    if (g_connection.db) {
        g_failure.clear();
        return ERROR_SUCCESS;
    }
    g_failure.clear();
    return Open(true);
}

bool RegistryRetryAfterDiskTrouble() { return g_connection.broken && !g_connection.readOnly && g_connection.db; }

// A resident program reads the registry seldom, and the file's pages stay
// in the host's cache for the next read.
bool ReleaseRegistryPageCache() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    if (!g_connection.db) return false;
    auto cached = [] {
        int used = 0, most = 0;
        int got = Sql().sqlite3_db_status(g_connection.db, SQLITE_DBSTATUS_CACHE_USED, &used, &most, 0);
        return got == SQLITE_OK ? used : 0;
    };
    int before = cached();
    if (before == 0) return false;
    Sql().sqlite3_db_release_memory(g_connection.db);
    return cached() < before;
}

// Damage seen in the middle of a session: the connection is dropped at the
// next call, which checks the file again.
void NoteFailure(int sqliteCode) {
    int primary = sqliteCode & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) g_connection.broken = true;
    // A read the disk refused: the connection is made anew, for reading
    // only if need be.
    if (primary == SQLITE_IOERR && !g_connection.readOnly) g_connection.broken = true;
    if (primary != SQLITE_CONSTRAINT) Fail(g_connection.db, sqliteCode, RegistryDatabasePath());
}

LONG RegistryStatus(int sqliteCode) { return StatusOf(g_connection.db, sqliteCode); }

Statement::Statement(StatementId id) : stmt_(nullptr), code_(SQLITE_OK) {
    if (!g_connection.db || g_connection.broken) {
        code_ = SQLITE_CORRUPT;
        return;
    }
    sqlite3_stmt*& slot = g_connection.statements[id];
    if (!slot) {
        int rc = Sql().sqlite3_prepare_v3(g_connection.db, kSql[id], -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        if (rc != SQLITE_OK) {
            NoteFailure(rc);
            slot = nullptr;
            code_ = rc;
        }
    }
    stmt_ = slot;
    // A caller may run the same statement again while an earlier use of it
    // is still in scope (a retried call): start it afresh.
    if (stmt_) Sql().sqlite3_reset(stmt_);
}

Statement::~Statement() {
    if (stmt_) Sql().sqlite3_reset(stmt_);
}

void Statement::Bind(int index, sqlite3_int64 value) {
    if (stmt_) Sql().sqlite3_bind_int64(stmt_, index, value);
}

void Statement::Bind(int index, const std::u16string& text) {
    if (stmt_) Sql().sqlite3_bind_text16(stmt_, index, text.data(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void Statement::BindFold(int index, const std::u16string& fold) {
    if (stmt_) Sql().sqlite3_bind_blob(stmt_, index, fold.data(), int(fold.size() * 2), SQLITE_TRANSIENT);
}

void Statement::BindBlob(int index, const void* data, DWORD size) {
    if (!stmt_) return;
    // A null pointer would bind NULL; an empty value is a zero-length blob.
    if (size == 0) Sql().sqlite3_bind_zeroblob(stmt_, index, 0);
    else Sql().sqlite3_bind_blob(stmt_, index, data, int(size), SQLITE_TRANSIENT);
}

int Statement::Step() {
    if (!stmt_) return code_;
    int rc = Sql().sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) NoteFailure(rc);
    return rc;
}

ReadSnapshot::ReadSnapshot() : hold_(kDataVersion) {
    if (hold_.Step() != SQLITE_ROW) return;
    version_ = Sql().sqlite3_column_int64(hold_.get(), 0);
    changes_ = Sql().sqlite3_total_changes(Sql().sqlite3_db_handle(hold_.get()));
}

Transaction::Transaction(bool write) : status_(ERROR_SUCCESS) {
    // A connection that only reads is given up for one that writes, if the
    // disk has room again; if not, the write fails with the reason.
    if (write && g_connection.readOnly) {
        Disconnect();
        status_ = Open(false);
        if (status_ != ERROR_SUCCESS) return;
    }
    Statement begin(write ? kBeginWrite : kBegin);
    int rc = begin.Step();
    if (rc != SQLITE_DONE) {
        status_ = StatusOf(g_connection.db, rc);
        return;
    }
    open_ = true;
}

Transaction::~Transaction() {
    // SQLite may have rolled back already (a full disk): the reason of the
    // failure stays the one noted, not a rollback of nothing.
    if (!open_ || !g_connection.db || Sql().sqlite3_get_autocommit(g_connection.db)) return;
    Statement rollback(kRollback);
    rollback.Step();
}

LONG Transaction::Commit() {
    if (!open_) return status_;
    Statement commit(kCommit);
    int rc = commit.Step();
    if (rc != SQLITE_DONE) return StatusOf(g_connection.db, rc);  // the destructor rolls back
    open_ = false;
    return ERROR_SUCCESS;
}
