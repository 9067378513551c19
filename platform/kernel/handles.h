// Kernel objects behind HANDLE: files, searches, processes, threads. CloseHandle
// destroys the object; each kind checks the tag before it trusts a handle.
#pragma once

#include "device/types.h"

struct KernelObject {
    explicit KernelObject(uint32_t kind) : kind(kind) {}
    virtual ~KernelObject() = default;
    uint32_t magic = 0x4B4F424A;  // "KOBJ": tells a live object from a stray pointer
    uint32_t kind;
};

enum : uint32_t { kKindFile = 1, kKindFind = 2, kKindProcess = 3, kKindThread = 4, kKindOther = 99 };

// The object behind a handle when it is of that kind, else null.
KernelObject* HandleObject(HANDLE handle, uint32_t kind);
// Makes a new object a live handle; CloseHandle deletes it (and so does a
// failure to register it).
HANDLE RegisterKernelObject(KernelObject* object);
