// Opening a host library's functions by name (see host_functions.h).
#include "kernel/host_functions.h"

#include <dlfcn.h>

bool OpenHostFunctions(const char* library, const char* const* names, void* const* slots, int count) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    bool complete = handle != nullptr;
    for (int i = 0; i < count; ++i) {
        void* address = handle ? dlsym(handle, names[i]) : nullptr;
        *static_cast<void**>(slots[i]) = address;
        complete = complete && address;
    }
    return complete;
}
