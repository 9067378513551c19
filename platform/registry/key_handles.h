// Open keys: an HKEY is either one of the three root constants or a handle
// made here that names one key by its id. The id is never reused, so a handle
// of a key that another process deleted names nothing and fails cleanly.
#pragma once

#include <sqlite3.h>

#include <string>

#include "device/types.h"

enum : sqlite3_int64 { kClassesRootId = 1, kCurrentUserId = 2, kLocalMachineId = 3 };

// The key id behind a root constant or a live handle; 0 for anything else.
sqlite3_int64 KeyIdOf(HKEY key);
bool IsRootId(sqlite3_int64 id);
// A handle of key `id`. One opened from the cache of key ids, without a look
// at the database, keeps the key and path it was opened by (see lookup.h).
HKEY NewKeyHandle(sqlite3_int64 id);
HKEY NewCachedKeyHandle(sqlite3_int64 id, sqlite3_int64 from, const WCHAR* path);
// For a handle opened from the cache: the key and path it was opened by,
// handed out once (a handle is checked against the database at most once).
bool TakeCachedOrigin(HKEY key, sqlite3_int64* from, std::u16string* path);
void MoveKeyHandle(HKEY key, sqlite3_int64 id);
// False when the handle is not a live handle (roots close as a no-op).
bool CloseKeyHandle(HKEY key);
