// The table of live key handles. A handle is checked against it before it is
// trusted, so a stray or closed handle gives ERROR_INVALID_HANDLE.
#include "registry/key_handles.h"

#include <memory>
#include <unordered_set>

#include "device/registry.h"

namespace {

struct OpenKey {
    sqlite3_int64 id;
    bool cached;  // opened from the cache, not yet checked
    sqlite3_int64 from;
    std::u16string path;
};

std::unordered_set<OpenKey*>& LiveKeys() {
    static std::unordered_set<OpenKey*> keys;
    return keys;
}

OpenKey* LiveKey(HKEY key) {
    auto* open = reinterpret_cast<OpenKey*>(key);
    return open && LiveKeys().count(open) ? open : nullptr;
}

// The record is freed if the table cannot take it.
HKEY Register(std::unique_ptr<OpenKey> open) {
    LiveKeys().insert(open.get());
    return reinterpret_cast<HKEY>(open.release());
}

}  // namespace

bool IsRootId(sqlite3_int64 id) { return id >= kClassesRootId && id <= kLocalMachineId; }

sqlite3_int64 KeyIdOf(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return kClassesRootId;
    if (key == HKEY_CURRENT_USER) return kCurrentUserId;
    if (key == HKEY_LOCAL_MACHINE) return kLocalMachineId;
    OpenKey* open = LiveKey(key);
    return open ? open->id : 0;
}

HKEY NewKeyHandle(sqlite3_int64 id) { return Register(std::unique_ptr<OpenKey>(new OpenKey{id, false, 0, u""})); }

HKEY NewCachedKeyHandle(sqlite3_int64 id, sqlite3_int64 from, const WCHAR* path) {
    return Register(std::unique_ptr<OpenKey>(new OpenKey{id, true, from, path ? path : u""}));
}

bool TakeCachedOrigin(HKEY key, sqlite3_int64* from, std::u16string* path) {
    OpenKey* open = LiveKey(key);
    if (!open || !open->cached) return false;
    open->cached = false;
    *from = open->from;
    *path = std::move(open->path);
    return true;
}

void MoveKeyHandle(HKEY key, sqlite3_int64 id) {
    if (OpenKey* open = LiveKey(key)) open->id = id;
}

bool CloseKeyHandle(HKEY key) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return true;
    OpenKey* open = LiveKey(key);
    if (!open) return false;
    LiveKeys().erase(open);
    delete open;
    return true;
}
