// The table of live key handles. A handle is checked against it before it is
// trusted, so a stray or closed handle gives ERROR_INVALID_HANDLE.
#include "registry/key_handles.h"

#include <unordered_set>

#include "device/registry.h"

namespace {

struct OpenKey {
    sqlite3_int64 id;
};

std::unordered_set<OpenKey*>& LiveKeys() {
    static std::unordered_set<OpenKey*> keys;
    return keys;
}

}  // namespace

bool IsRootId(sqlite3_int64 id) { return id >= kClassesRootId && id <= kLocalMachineId; }

sqlite3_int64 KeyIdOf(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return kClassesRootId;
    if (key == HKEY_CURRENT_USER) return kCurrentUserId;
    if (key == HKEY_LOCAL_MACHINE) return kLocalMachineId;
    auto* open = reinterpret_cast<OpenKey*>(key);
    if (!open || !LiveKeys().count(open)) return 0;
    return open->id;
}

HKEY NewKeyHandle(sqlite3_int64 id) {
    auto* open = new OpenKey{id};
    LiveKeys().insert(open);
    return reinterpret_cast<HKEY>(open);
}

bool CloseKeyHandle(HKEY key) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return true;
    auto* open = reinterpret_cast<OpenKey*>(key);
    if (!LiveKeys().erase(open)) return false;
    delete open;
    return true;
}
