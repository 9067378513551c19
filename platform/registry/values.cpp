// Reading, writing, deleting and listing the typed values of a key. Data is
// kept as given, any type and any size, but for one thing: a string (REG_SZ,
// REG_EXPAND_SZ) given without its terminator is stored with one, so that no
// reader ever gets an unterminated string (a string of no bytes stays empty).
// A value is read only as far as the caller's buffer asks: a huge value
// costs its size, not its data, to a caller with a small buffer.
//
// Every call reads the sizes the caller passed before it writes anything:
// a program may pass one DWORD for the type and the size.
#include <string.h>

#include <string>

#include "device/registry.h"
#include "kernel/entry_guard.h"
#include "registry/list_place.h"
#include "registry/lookup.h"
#include "registry/names.h"
#include "registry/store.h"
#include "registry/value_head.h"

namespace {

// The room bound for a statement: the data is read only when it fits.
sqlite3_int64 RoomFor(LPBYTE data, DWORD room) { return data ? sqlite3_int64(room) : -1; }

// Hands out a value's data into a buffer of `room` bytes: the size alone for
// a null buffer, ERROR_MORE_DATA with the size needed (and the buffer left
// alone) when it is too small. The row's data column is null unless the data
// fits (the statement's room bound).
LONG CopyData(sqlite3_stmt* row, int sizeColumn, int dataColumn, LPBYTE data, DWORD room, LPDWORD dataSize) {
    DWORD size = DWORD(Sql().sqlite3_column_int64(row, sizeColumn));
    if (!dataSize) return ERROR_SUCCESS;
    *dataSize = size;
    if (!data) return ERROR_SUCCESS;
    const void* blob = Sql().sqlite3_column_blob(row, dataColumn);
    // The bytes read, checked again: a row written by something else may
    // hold text, whose length() counts characters.
    DWORD read = DWORD(Sql().sqlite3_column_bytes(row, dataColumn));
    if (room < size || room < read || (size && !blob)) return ERROR_MORE_DATA;
    *dataSize = read;
    if (read) memcpy(data, blob, read);
    return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A string's data as it is stored: whole characters, ended by a terminator.
// No bytes at all stay none: an empty value, not an empty string.
std::string TerminatedString(const BYTE* data, DWORD size) {
    std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    if (bytes.empty()) return bytes;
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
    DWORD room = dataSize ? *dataSize : 0;
    Statement find(kFindValue);
    find.Bind(1, id);
    find.BindFold(2, FoldName(valueName));
    find.Bind(3, RoomFor(data, room));
    int rc = find.Step();
    if (rc == SQLITE_DONE) {
        status = ERROR_FILE_NOT_FOUND;
        if (RetryAfterMiss(key, id, &status)) return QueryValue(key, valueName, type, data, dataSize);
        // Asked for the size alone, a caller learns there is nothing; a
        // buffer's size is left as it was.
        if (dataSize && !data) *dataSize = 0;
        return status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    if (type) *type = DWORD(Sql().sqlite3_column_int64(find.get(), 0));
    return CopyData(find.get(), 1, 2, data, room, dataSize);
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

// Columns of a listed value.
enum { kValueName, kValueType, kValueSize, kValueData, kValueSeq, kValueFold };

LSTATUS EnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
    if (!nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    DWORD nameRoom = *nameSize, dataRoom = dataSize ? *dataSize : 0;
    ReadSnapshot now;
    ListPlace& place = ValueListPlace();
    bool follows = FollowsPlace(place, id, index, now);
    Statement nth(follows ? kNextValue : kNthValue);
    nth.Bind(1, id);
    nth.Bind(2, follows ? place.seq : sqlite3_int64(index));
    nth.Bind(3, RoomFor(data, dataRoom));
    if (follows) nth.BindBlob(4, place.fold.data(), DWORD(place.fold.size()));
    int rc = nth.Step();
    if (rc == SQLITE_DONE) {
        status = ERROR_NO_MORE_ITEMS;
        return RetryAfterMiss(key, id, &status)
                   ? EnumValue(key, index, name, nameSize, type, data, dataSize)
                   : status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    sqlite3_stmt* row = nth.get();
    MovePlace(&place, id, index, Sql().sqlite3_column_int64(row, kValueSeq), row, kValueFold, now);
    const void* nameText = Sql().sqlite3_column_text16(row, kValueName);
    int nameBytes = Sql().sqlite3_column_bytes16(row, kValueName);
    if (!name) return CopyNameOut(nameText, nameBytes, name, nameSize);
    // Whatever does not fit, the type and the size of the data are given;
    // the name only when it fits, the data only when both fit.
    if (type) *type = DWORD(Sql().sqlite3_column_int64(row, kValueType));
    if (DWORD(nameBytes / 2) + 1 > nameRoom) {
        if (dataSize) *dataSize = DWORD(Sql().sqlite3_column_int64(row, kValueSize));
        return ERROR_MORE_DATA;
    }
    CopyNameOut(nameText, nameBytes, name, nameSize);
    return CopyData(row, kValueSize, kValueData, data, dataRoom, dataSize);
}

}  // namespace

namespace {

// Blob I/O reads the pages of the part asked for, never the whole value. The
// row found stays open meanwhile, so the part read is of the state found.
LONG ReadHead(HKEY key, const WCHAR* valueName, DWORD* type, BYTE* data, DWORD room, DWORD* read, DWORD* size) {
    *read = 0;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    Statement find(kFindValue);
    find.Bind(1, id);
    find.BindFold(2, FoldName(valueName));
    find.Bind(3, -1);
    int rc = find.Step();
    if (rc == SQLITE_DONE) {
        status = ERROR_FILE_NOT_FOUND;
        if (RetryAfterMiss(key, id, &status)) return ReadHead(key, valueName, type, data, room, read, size);
        return status;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    *type = DWORD(Sql().sqlite3_column_int64(find.get(), 0));
    *size = DWORD(Sql().sqlite3_column_int64(find.get(), 1));
    DWORD wanted = room < *size ? room : *size;
    if (wanted == 0) return ERROR_SUCCESS;
    sqlite3* db = Sql().sqlite3_db_handle(find.get());
    sqlite3_blob* blob = nullptr;
    rc = Sql().sqlite3_blob_open(db, "main", "registry_value", "data", Sql().sqlite3_column_int64(find.get(), 3), 0,
                                 &blob);
    if (rc == SQLITE_OK) rc = Sql().sqlite3_blob_read(blob, data, int(wanted), 0);
    Sql().sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) return RegistryStatus(rc);
    *read = wanted;
    return ERROR_SUCCESS;
}

}  // namespace

LONG ReadValueHead(HKEY key, const WCHAR* valueName, DWORD* type, BYTE* data, DWORD room, DWORD* read, DWORD* size) {
    RegistryCall call;
    return ReadWithRetry([&] { return ReadHead(key, valueName, type, data, room, read, size); });
}

extern "C" {

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return ReadWithRetry([&] { return QueryValue(key, valueName, type, data, dataSize); });
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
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
    });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return DeleteValue(key, valueName);
    });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return ReadWithRetry([&] { return EnumValue(key, index, name, nameSize, type, data, dataSize); });
    });
}

}  // extern "C"
