// The registry's database: one SQLite file, registry.db in the device folder,
// shared by every process of the device. This header is the registry module's
// own; other platform code uses only RegistryHealth below.
#pragma once

#include "registry/sqlite_library.h"

#include <mutex>
#include <string>

#include "device/types.h"

// Prepared statements, kept for the life of the connection.
enum StatementId {
    kFindKey,        // parent, fold -> id
    kKeyExists,      // id -> 1
    kInsertKey,      // parent, name, fold
    kFindValue,      // key, fold -> type, data
    kUpsertValue,    // key, name, fold, type, data
    kDeleteValue,    // key, fold
    kNthSubkey,      // parent, offset -> name
    kNthValue,       // key, offset -> name, type, data
    kDeleteTree,     // id: the key and every key below it, with their values
    kBegin,
    kBeginWrite,
    kCommit,
    kRollback,
    kStatementCount
};

// A statement ready to bind, reset when it goes out of scope. When the
// database cannot be used, Step returns the failure and binds do nothing.
class Statement {
public:
    explicit Statement(StatementId id);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, sqlite3_int64 value);
    void Bind(int index, const std::u16string& text);
    // Folded names are compared as bytes: no conversion of text on lookup.
    void BindFold(int index, const std::u16string& fold);
    void BindBlob(int index, const void* data, DWORD size);
    // SQLITE_ROW, SQLITE_DONE or an error code (already noted for the tools).
    int Step();
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
    int code_;
};

// Held by every registry call for its whole run: the process's one
// connection (its prepared statements and open transaction), the table of
// open keys and the cache of key ids are shared by all the program's
// threads. A plain mutex, so that a forked child can let go of it (fork
// holds it, see store.cpp); a call that runs itself again calls its inner
// part. The device is made ready before the lock is taken: a new device
// writes the registry while it is made, under the device's own lock, and
// the two locks must always be taken in that order.
std::mutex& RegistryLock();
class RegistryCall {
public:
    RegistryCall();
    ~RegistryCall();
    RegistryCall(const RegistryCall&) = delete;
    RegistryCall& operator=(const RegistryCall&) = delete;
};

// Opens the connection when needed; 0 or the status of the failure.
LONG RegistryConnect();
// Frees the pages the connection has cached (run before the program
// sleeps); true when that gave any memory back.
bool ReleaseRegistryPageCache();
// The status code for a result of Step (0 for SQLITE_ROW and SQLITE_DONE).
LONG RegistryStatus(int sqliteCode);

// A transaction that rolls back unless committed. Write transactions take the
// write lock at once, so two writers never deadlock on an upgrade.
class Transaction {
public:
    explicit Transaction(bool write);
    ~Transaction();
    LONG status() const { return status_; }
    LONG Commit();

private:
    LONG status_;
    bool open_ = false;
};
