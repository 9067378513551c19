// Finding keys in the database, shared by the key and the value calls.
#pragma once

#include <sqlite3.h>

#include "device/types.h"

// Connects and resolves an HKEY; ERROR_INVALID_HANDLE for a handle that is
// not open, or the status of a database that cannot be used.
LONG StartKeyCall(HKEY key, sqlite3_int64* id);
// 0 when the key still exists, ERROR_KEY_DELETED when it went away.
LONG CheckKeyAlive(sqlite3_int64 id);
// The key at `path` below `from` (the key itself for a null or empty path);
// ERROR_FILE_NOT_FOUND when a name on the way is missing. Call it inside a
// transaction so the whole walk sees one state of the database.
LONG FindKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id);
