// Where the last listing of a key's subkeys, and of its values, stopped. A
// program lists by index, 0, 1, 2, ...; the next index in order is found by
// seeking past the entry the last call gave, so that a whole listing costs
// one step per entry, not a count from the first entry at every index. The
// place holds only while nothing was written since (the snapshot's stamp);
// any other call counts from the first entry, as before.
#pragma once

#include <sqlite3.h>

#include <string>

#include "device/types.h"
#include "registry/store.h"

struct ListPlace {
    sqlite3_int64 key = 0;
    DWORD index = 0;
    sqlite3_int64 seq = 0;  // values only: their order is (seq, fold)
    std::string fold;
    sqlite3_int64 dataVersion = -1;
    sqlite3_int64 changes = -1;
};

// The places of the one listing of subkeys and the one of values followed.
ListPlace& SubkeyListPlace();
ListPlace& ValueListPlace();
// True when `index` of `key` is the entry right after the place, in the
// same state of the database.
bool FollowsPlace(const ListPlace& place, sqlite3_int64 key, DWORD index, const ReadSnapshot& now);
// The place moves to the entry just given, whose fold is column `foldColumn`
// of `row`.
void MovePlace(ListPlace* place, sqlite3_int64 key, DWORD index, sqlite3_int64 seq, sqlite3_stmt* row,
               int foldColumn, const ReadSnapshot& now);
