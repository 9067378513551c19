// Walking key paths, one name at a time from a known key id, and the cache
// of the ids found.
#include "registry/lookup.h"

#include <unordered_map>

#include "kernel/device_root.h"
#include "registry/key_handles.h"
#include "registry/names.h"
#include "registry/store.h"

namespace {

constexpr size_t kCacheLimit = 256;

std::unordered_map<std::u16string, sqlite3_int64>& Cache() {
    static std::unordered_map<std::u16string, sqlite3_int64> cache;
    return cache;
}

// The starting key's id, then the folded names, each ended by a backslash.
std::u16string CacheKey(sqlite3_int64 from, const WCHAR* path) {
    std::u16string key;
    for (int i = 0; i < 4; ++i) key += char16_t((from >> (16 * i)) & 0xFFFF);
    for (const std::u16string& name : SplitKeyPath(path)) key += FoldName(name) + u'\\';
    return key;
}

struct CacheResetRegistration {
    CacheResetRegistration() {
        RegisterDeviceResetHook([] {
            std::lock_guard<std::mutex> hold(RegistryLock());
            ForgetCachedKeys();
        });
    }
} g_cacheReset;

}  // namespace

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

LONG CheckHandleAlive(HKEY key, sqlite3_int64* id) {
    LONG status = CheckKeyAlive(*id);
    sqlite3_int64 from = 0, fresh = 0;
    std::u16string path;
    if (status != ERROR_KEY_DELETED || !TakeCachedOrigin(key, &from, &path)) return status;
    ForgetCachedKeys();
    if (FindKey(from, path.c_str(), &fresh) != ERROR_SUCCESS) return ERROR_KEY_DELETED;
    MoveKeyHandle(key, fresh);
    *id = fresh;
    return ERROR_SUCCESS;
}

LONG FindKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id) {
    LONG status = CheckKeyAlive(from);
    if (status != ERROR_SUCCESS) return status;
    sqlite3_int64 current = from;
    for (const std::u16string& name : SplitKeyPath(path)) {
        Statement find(kFindKey);
        find.Bind(1, current);
        find.BindFold(2, FoldName(name));
        int rc = find.Step();
        if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
        if (rc != SQLITE_ROW) return RegistryStatus(rc);
        current = Sql().sqlite3_column_int64(find.get(), 0);
    }
    *id = current;
    return ERROR_SUCCESS;
}

bool FindCachedKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64* id) {
    auto it = Cache().find(CacheKey(from, path));
    if (it == Cache().end()) return false;
    *id = it->second;
    return true;
}

void RememberKey(sqlite3_int64 from, const WCHAR* path, sqlite3_int64 id) {
    if (Cache().size() >= kCacheLimit) Cache().clear();
    Cache()[CacheKey(from, path)] = id;
}

void ForgetCachedKeys() { Cache().clear(); }
