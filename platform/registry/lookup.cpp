// Walking key paths, one name at a time from a known key id.
#include "registry/lookup.h"

#include "registry/key_handles.h"
#include "registry/names.h"
#include "registry/store.h"

LONG StartKeyCall(HKEY key, sqlite3_int64* id) {
    *id = KeyIdOf(key);
    if (*id == 0) return ERROR_INVALID_HANDLE;
    return RegistryConnect();
}

LONG CheckKeyAlive(sqlite3_int64 id) {
    if (IsRootId(id)) return ERROR_SUCCESS;
    Statement exists(kKeyExists);
    exists.Bind(1, id);
    int rc = exists.Step();
    if (rc == SQLITE_ROW) return ERROR_SUCCESS;
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    return RegistryStatus(rc);
}

LONG FindKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id) {
    LONG status = CheckKeyAlive(from);
    if (status != ERROR_SUCCESS) return status;
    sqlite3_int64 current = from;
    for (const std::u16string& name : SplitKeyPath(path)) {
        Statement find(kFindKey);
        find.Bind(1, current);
        find.Bind(2, FoldName(name));
        int rc = find.Step();
        if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
        if (rc != SQLITE_ROW) return RegistryStatus(rc);
        current = sqlite3_column_int64(find.get(), 0);
    }
    *id = current;
    return ERROR_SUCCESS;
}
