// Reading, writing, deleting and listing the typed values of a key. Data is
// kept as given, any type and any size, but for one thing: a string (REG_SZ,
// REG_EXPAND_SZ) given without its terminator is stored with one, so that no
// reader ever gets an unterminated string.
//
// Every call reads the sizes the caller passed before it writes anything:
// a program may pass one DWORD for the type and the size.
#include <string.h>

#include <string>

#include "device/registry.h"
#include "registry/lookup.h"
#include "registry/names.h"
#include "registry/store.h"

namespace {

// Hands out a value's data into a buffer of `room` bytes: the size alone for
// a null buffer, ERROR_MORE_DATA with the size needed (and the buffer left
// alone) when it is too small.
LONG CopyData(sqlite3_stmt* row, int column, LPBYTE data, DWORD room, LPDWORD dataSize) {
    const void* blob = Sql().sqlite3_column_blob(row, column);
    DWORD size = DWORD(Sql().sqlite3_column_bytes(row, column));
    if (!dataSize) return ERROR_SUCCESS;
    *dataSize = size;
    if (data && room < size) return ERROR_MORE_DATA;
    if (data && size) memcpy(data, blob, size);
    return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A string's data as it is stored: whole characters, ended by a terminator.
std::string TerminatedString(const BYTE* data, DWORD size) {
    std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    if (bytes.size() % 2) bytes += '\0';
    size_t n = bytes.size();
    if (n < 2 || bytes[n - 1] != 0 || bytes[n - 2] != 0) bytes.append(2, '\0');
    return bytes;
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

// The calls' inner parts run with the registry's lock held and may run
// themselves again.
LSTATUS QueryValue(HKEY key, LPCWSTR valueName, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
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
        if (RetryAfterMiss(key, id, &status)) return QueryValue(key, valueName, type, data, dataSize);
        if (dataSize) *dataSize = 0;
        return status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    DWORD room = dataSize ? *dataSize : 0;
    if (type) *type = DWORD(Sql().sqlite3_column_int64(find.get(), 0));
    return CopyData(find.get(), 1, data, room, dataSize);
}

LSTATUS DeleteValue(HKEY key, LPCWSTR valueName) {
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
    if (Sql().sqlite3_changes(Sql().sqlite3_db_handle(remove.get())) == 0) {
        status = ERROR_FILE_NOT_FOUND;
        if (!RetryAfterMiss(key, id, &status)) return status;
        write.Commit();
        return DeleteValue(key, valueName);
    }
    return write.Commit();
}

LSTATUS EnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD type, LPBYTE data,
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
                   ? EnumValue(key, index, name, nameSize, type, data, dataSize)
                   : status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    const void* nameText = Sql().sqlite3_column_text16(nth.get(), 0);
    DWORD nameLength = DWORD(Sql().sqlite3_column_bytes16(nth.get(), 0) / 2);
    DWORD nameRoom = *nameSize, dataRoom = dataSize ? *dataSize : 0;
    DWORD size = DWORD(Sql().sqlite3_column_bytes(nth.get(), 2));
    if (!name) return CopyNameOut(nameText, int(nameLength * 2), name, nameSize);
    // A name or data that does not fit: nothing of the caller's changes but
    // the size of the data needed.
    if (nameRoom < nameLength + 1 || (data && dataRoom < size)) {
        if (data && dataRoom < size) *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (type) *type = DWORD(Sql().sqlite3_column_int64(nth.get(), 1));
    CopyNameOut(nameText, int(nameLength * 2), name, nameSize);
    return CopyData(nth.get(), 2, data, dataRoom, dataSize);
}

}  // namespace

extern "C" {

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    RegistryCall call;
    return QueryValue(key, valueName, type, data, dataSize);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    RegistryCall call;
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
    if (IsStringType(type)) {
        std::string terminated = TerminatedString(data, dataSize);
        upsert.BindBlob(5, terminated.data(), DWORD(terminated.size()));
    } else {
        upsert.BindBlob(5, data, dataSize);
    }
    int rc = upsert.Step();
    if (rc != SQLITE_DONE) return RegistryStatus(rc);
    return write.Commit();
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    RegistryCall call;
    return DeleteValue(key, valueName);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    RegistryCall call;
    return EnumValue(key, index, name, nameSize, type, data, dataSize);
}

}  // extern "C"
