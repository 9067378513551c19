// Open keys: an HKEY is either one of the three root constants or a handle
// made here that names one key by its id. The id is never reused, so a handle
// of a key that another process deleted names nothing and fails cleanly.
#pragma once

#include <sqlite3.h>

#include "device/types.h"

enum : sqlite3_int64 { kClassesRootId = 1, kCurrentUserId = 2, kLocalMachineId = 3 };

// The key id behind a root constant or a live handle; 0 for anything else.
sqlite3_int64 KeyIdOf(HKEY key);
bool IsRootId(sqlite3_int64 id);
HKEY NewKeyHandle(sqlite3_int64 id);
// False when the handle is not a live handle (roots close as a no-op).
bool CloseKeyHandle(HKEY key);
