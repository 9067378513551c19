// CloseHandle and the check of handles against their kind.
#include "kernel/handles.h"

#include <unordered_set>

#include "device/kernel.h"

namespace {
std::unordered_set<KernelObject*>& Live() {
    static std::unordered_set<KernelObject*> live;
    return live;
}
}  // namespace

HANDLE RegisterKernelObject(KernelObject* object) {
    Live().insert(object);
    return object;
}

KernelObject* HandleObject(HANDLE handle, uint32_t kind) {
    auto* object = static_cast<KernelObject*>(handle);
    if (!object || handle == INVALID_HANDLE_VALUE || !Live().count(object)) return nullptr;
    if (kind != 0 && object->kind != kind) return nullptr;
    return object;
}

extern "C" BOOL CloseHandle(HANDLE handle) {
    KernelObject* object = HandleObject(handle, 0);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Live().erase(object);
    delete object;
    return TRUE;
}
