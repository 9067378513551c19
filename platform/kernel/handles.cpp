// CloseHandle and the check of handles against their kind.
#include "kernel/handles.h"

#include <mutex>
#include <unordered_set>

#include "device/kernel.h"
#include "kernel/entry_guard.h"

namespace {
// A program's threads make and close handles at once.
std::mutex g_liveLock;
std::unordered_set<KernelObject*>& Live() {
    static std::unordered_set<KernelObject*> live;
    return live;
}
}  // namespace

HANDLE RegisterKernelObject(KernelObject* object) {
    std::lock_guard<std::mutex> hold(g_liveLock);
    try {
        Live().insert(object);
    } catch (...) {
        delete object;  // memory ran out: the object is the caller's no longer
        throw;
    }
    return object;
}

KernelObject* HandleObject(HANDLE handle, uint32_t kind) {
    auto* object = static_cast<KernelObject*>(handle);
    if (!object || handle == INVALID_HANDLE_VALUE) return nullptr;
    {
        std::lock_guard<std::mutex> hold(g_liveLock);
        if (!Live().count(object)) return nullptr;
    }
    if (kind != 0 && object->kind != kind) return nullptr;
    return object;
}

extern "C" BOOL CloseHandle(HANDLE handle) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        auto* object = static_cast<KernelObject*>(handle);
        bool live;
        {
            std::lock_guard<std::mutex> hold(g_liveLock);
            live = object && handle != INVALID_HANDLE_VALUE && Live().erase(object) == 1;
        }
        if (!live) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        delete object;
        return TRUE;
    });
}
