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
    // Value rows give the data's size, and the data only when it fits in
    // the room bound (?3): a value is never read further than a caller asks.
    kFindValue,      // key, fold, room -> type, size, data, id
    kUpsertValue,    // key, name, fold, type, data
    kDeleteValue,    // key, fold
    kNthSubkey,      // parent, offset -> name, fold
    kNextSubkey,     // parent, fold -> name, fold of the first key after it
    kNthValue,       // key, offset, room -> name, type, size, data, seq, fold
    kNextValue,      // key, seq, room, fold -> the same of the first value after it
    kDataVersion,    // -> a number that changes when another connection commits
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
// True when the last call failed on a read the disk refused, and running it
// again (on a connection made anew, for reading only if need be) may answer.
bool RegistryRetryAfterDiskTrouble();
template <typename Read>
LONG ReadWithRetry(Read read) {
    LONG status = read();
    if (status != ERROR_SUCCESS && RegistryRetryAfterDiskTrouble()) status = read();
    return status;
}
// Frees the pages the connection has cached (run before the program
// sleeps); true when that gave any memory back.
bool ReleaseRegistryPageCache();
// The status code for a result of Step (0 for SQLITE_ROW and SQLITE_DONE).
LONG RegistryStatus(int sqliteCode);

// One state of the database for as long as it is in scope (an open read of
// a statement holds it), with a stamp of that state: two equal stamps mean
// that nothing was written in between, by this process or another. The
// stamp is -1 when the database could not say.
class ReadSnapshot {
public:
    ReadSnapshot();
    sqlite3_int64 dataVersion() const { return version_; }
    sqlite3_int64 changes() const { return changes_; }

private:
    Statement hold_;
    sqlite3_int64 version_ = -1;
    sqlite3_int64 changes_ = -1;
};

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
