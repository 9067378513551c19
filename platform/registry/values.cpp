// Reading, writing, deleting and listing the typed values of a key. Data is
// kept exactly as given: any type, any size, no terminator added or checked.
#include <string.h>

#include "device/registry.h"
#include "registry/lookup.h"
#include "registry/names.h"
#include "registry/store.h"

namespace {

// Hands out a value's data: the size alone for a null buffer, ERROR_MORE_DATA
// with the size needed when the buffer is too small.
LONG CopyData(sqlite3_stmt* row, int column, LPBYTE data, LPDWORD dataSize) {
    const void* blob = sqlite3_column_blob(row, column);
    DWORD size = DWORD(sqlite3_column_bytes(row, column));
    if (!dataSize) return ERROR_SUCCESS;
    if (data && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data && size) memcpy(data, blob, size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

// Nothing found in a key: the key may have been deleted meanwhile. True when
// the handle moved to a key made anew at its path and the call should run
// again; otherwise *status is what the call returns.
bool RetryAfterMiss(HKEY key, sqlite3_int64 id, LONG* status) {
    sqlite3_int64 now = id;
    LONG alive = CheckHandleAlive(key, &now);
    if (alive != ERROR_SUCCESS) *status = alive;
    return alive == ERROR_SUCCESS && now != id;
}

}  // namespace

extern "C" {

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    Statement find(kFindValue);
    find.Bind(1, id);
    find.BindFold(2, FoldName(valueName));
    int rc = find.Step();
    if (rc == SQLITE_DONE) {
        status = ERROR_FILE_NOT_FOUND;
        return RetryAfterMiss(key, id, &status) ? RegQueryValueExW(key, valueName, nullptr, type, data, dataSize)
                                                : status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    if (type) *type = DWORD(sqlite3_column_int64(find.get(), 0));
    return CopyData(find.get(), 1, data, dataSize);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    Transaction write(true);
    if (write.status() != ERROR_SUCCESS) return write.status();
    status = CheckHandleAlive(key, &id);
    if (status != ERROR_SUCCESS) return status;
    std::u16string name(valueName ? valueName : u"");
    Statement upsert(kUpsertValue);
    upsert.Bind(1, id);
    upsert.Bind(2, name);
    upsert.BindFold(3, FoldName(name));
    upsert.Bind(4, sqlite3_int64(type));
    upsert.BindBlob(5, data, dataSize);
    int rc = upsert.Step();
    if (rc != SQLITE_DONE) return RegistryStatus(rc);
    return write.Commit();
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    Transaction write(true);
    if (write.status() != ERROR_SUCCESS) return write.status();
    Statement remove(kDeleteValue);
    remove.Bind(1, id);
    remove.BindFold(2, FoldName(valueName));
    int rc = remove.Step();
    if (rc != SQLITE_DONE) return RegistryStatus(rc);
    if (sqlite3_changes(sqlite3_db_handle(remove.get())) == 0) {
        status = ERROR_FILE_NOT_FOUND;
        if (!RetryAfterMiss(key, id, &status)) return status;
        write.Commit();
        return RegDeleteValueW(key, valueName);
    }
    return write.Commit();
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    if (!nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    Statement nth(kNthValue);
    nth.Bind(1, id);
    nth.Bind(2, sqlite3_int64(index));
    int rc = nth.Step();
    if (rc == SQLITE_DONE) {
        status = ERROR_NO_MORE_ITEMS;
        return RetryAfterMiss(key, id, &status)
                   ? RegEnumValueW(key, index, name, nameSize, nullptr, type, data, dataSize)
                   : status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    if (type) *type = DWORD(sqlite3_column_int64(nth.get(), 1));
    LONG nameStatus = CopyNameOut(sqlite3_column_text16(nth.get(), 0), sqlite3_column_bytes16(nth.get(), 0), name,
                                  nameSize);
    LONG dataStatus = CopyData(nth.get(), 2, data, dataSize);
    return nameStatus != ERROR_SUCCESS ? nameStatus : dataStatus;
}

}  // extern "C"
