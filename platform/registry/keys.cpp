// Opening, creating, closing, deleting and listing keys.
#include "device/registry.h"
#include "kernel/entry_guard.h"
#include "registry/key_handles.h"
#include "registry/list_place.h"
#include "registry/lookup.h"
#include "registry/names.h"
#include "registry/store.h"

namespace {

// Runs with the registry's lock held; runs itself again when the handle moved.
LSTATUS EnumKey(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPWSTR keyClass, LPDWORD classSize,
                FILETIME* lastWrite) {
    if (!nameSize) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    LONG status = StartKeyCall(key, &id);
    if (status != ERROR_SUCCESS) return status;
    ReadSnapshot now;
    ListPlace& place = SubkeyListPlace();
    bool follows = FollowsPlace(place, id, index, now);
    Statement nth(follows ? kNextSubkey : kNthSubkey);
    nth.Bind(1, id);
    if (follows) nth.BindBlob(2, place.fold.data(), DWORD(place.fold.size()));
    else nth.Bind(2, sqlite3_int64(index));
    int rc = nth.Step();
    if (rc == SQLITE_DONE) {
        sqlite3_int64 before = id;
        status = CheckHandleAlive(key, &id);
        if (status != ERROR_SUCCESS) return status;
        return id != before ? EnumKey(key, index, name, nameSize, keyClass, classSize, lastWrite)
                            : ERROR_NO_MORE_ITEMS;
    }
    if (rc != SQLITE_ROW) return RegistryStatus(rc);
    MovePlace(&place, id, index, 0, nth.get(), 1, now);
    if (keyClass && classSize && *classSize) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (lastWrite) *lastWrite = FILETIME{0, 0};
    return CopyNameOut(Sql().sqlite3_column_text16(nth.get(), 0), Sql().sqlite3_column_bytes16(nth.get(), 0), name,
                       nameSize);
}

// Runs with the registry's lock held.
LSTATUS OpenKey(HKEY key, LPCWSTR subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    // A key that is no key leaves the caller's handle as it was.
    sqlite3_int64 from = 0, id = 0;
    LONG status = StartKeyCall(key, &from);
    if (status == ERROR_INVALID_HANDLE) return status;
    *result = nullptr;
    if (status != ERROR_SUCCESS) return status;
    if (FindCachedKey(from, subKey, &id)) {
        *result = NewCachedKeyHandle(id, from, subKey);
        return ERROR_SUCCESS;
    }
    Transaction read(false);
    if (read.status() != ERROR_SUCCESS) return read.status();
    status = CheckHandleAlive(key, &from);
    if (status != ERROR_SUCCESS) return status;
    status = FindKey(from, subKey, &id);
    if (status != ERROR_SUCCESS) return status;
    status = read.Commit();
    if (status != ERROR_SUCCESS) return status;
    RememberKey(from, subKey, id);
    *result = NewKeyHandle(id);
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return ReadWithRetry([&] { return OpenKey(key, subKey, result); });
    });
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY result, LPDWORD disposition) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        sqlite3_int64 current = 0;
        LONG status = StartKeyCall(key, &current);
        if (status != ERROR_SUCCESS) return status;
        Transaction write(true);
        if (write.status() != ERROR_SUCCESS) return write.status();
        status = CheckHandleAlive(key, &current);
        if (status != ERROR_SUCCESS) return status;
        const sqlite3_int64 from = current;
        bool created = false;
        for (const std::u16string& name : SplitKeyPath(subKey)) {
            std::u16string fold = FoldName(name);
            Statement find(kFindKey);
            find.Bind(1, current);
            find.BindFold(2, fold);
            int rc = find.Step();
            if (rc == SQLITE_ROW) {
                current = Sql().sqlite3_column_int64(find.get(), 0);
                continue;
            }
            if (rc != SQLITE_DONE) return RegistryStatus(rc);
            Statement insert(kInsertKey);
            insert.Bind(1, current);
            insert.Bind(2, name);
            insert.BindFold(3, fold);
            rc = insert.Step();
            if (rc != SQLITE_DONE) return RegistryStatus(rc);
            current = Sql().sqlite3_last_insert_rowid(Sql().sqlite3_db_handle(insert.get()));
            created = true;
        }
        status = write.Commit();
        if (status != ERROR_SUCCESS) return status;
        RememberKey(from, subKey, current);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *result = NewKeyHandle(current);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return CloseKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

// Deletes the key and everything below it; an empty subKey deletes the key
// the handle names, which then gives ERROR_KEY_DELETED. A root is never
// deleted.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        if (!subKey) return ERROR_INVALID_PARAMETER;
        sqlite3_int64 from = 0, id = 0;
        LONG status = StartKeyCall(key, &from);
        if (status != ERROR_SUCCESS) return status;
        Transaction write(true);
        if (write.status() != ERROR_SUCCESS) return write.status();
        status = CheckHandleAlive(key, &from);
        if (status != ERROR_SUCCESS) return status;
        status = FindKey(from, subKey, &id);
        if (status != ERROR_SUCCESS) return status;
        if (IsRootId(id)) return ERROR_ACCESS_DENIED;
        Statement remove(kDeleteTree);
        remove.Bind(1, id);
        int rc = remove.Step();
        if (rc != SQLITE_DONE) return RegistryStatus(rc);
        ForgetCachedKeys();
        return write.Commit();
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR keyClass,
                      LPDWORD classSize, FILETIME* lastWrite) {
    return GuardEntry(LSTATUS(ERROR_NOT_ENOUGH_MEMORY), [&]() -> LSTATUS {
        RegistryCall call;
        return ReadWithRetry([&] { return EnumKey(key, index, name, nameSize, keyClass, classSize, lastWrite); });
    });
}

}  // extern "C"
