// Finding keys in the database, shared by the key and the value calls.
//
// Key ids of paths opened before are cached, so that opening a key the
// process has opened already needs no look at the database. Another process
// may have deleted that key since: a handle opened from the cache is checked
// when a call on it finds nothing, and moves to the key now at its path (or
// fails with ERROR_KEY_DELETED), as if it had been opened just then.
#pragma once

#include <sqlite3.h>

#include "device/types.h"

// Connects and resolves an HKEY; ERROR_INVALID_HANDLE for a handle that is
// not open, or the status of a database that cannot be used.
LONG StartKeyCall(HKEY key, sqlite3_int64* id);
// 0 when the key still exists, ERROR_KEY_DELETED when it went away.
LONG CheckKeyAlive(sqlite3_int64 id);
// CheckKeyAlive for the key of a handle; a handle opened from the cache may
// move to the key now at its path (*id then changes).
LONG CheckHandleAlive(HKEY key, sqlite3_int64* id);
// The key at `path` below `from` (the key itself for a null or empty path);
// ERROR_FILE_NOT_FOUND when a name on the way is missing. Call it inside a
// transaction so the whole walk sees one state of the database.
LONG FindKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id);

// The cache of key ids by (key, path).
bool FindCachedKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id);
void RememberKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64 id);
void ForgetCachedKeys();
