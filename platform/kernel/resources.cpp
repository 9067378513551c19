// FindResourceW, LoadResource, LockResource, SizeofResource and LoadStringW
// over a module's resources: a program's embedded .res or a library's PE
// resources. A resource handle is its entry in the module's directory.
#include <string.h>

#include "kernel/entry_guard.h"
#include "kernel/modules.h"

namespace {

const ResourceEntry* EntryOf(Module* m, HRSRC resource) {
    if (!m || !resource) return nullptr;
    auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    const auto& entries = m->resources.entries;
    if (entries.empty() || entry < entries.data() || entry >= entries.data() + entries.size()) return nullptr;
    return entry;
}

// String `id` of a module: strings are stored sixteen to a block, block
// id / 16 + 1, each as a length and that many characters.
bool FindString(Module* m, UINT id, const WCHAR** text, int* length) {
    const ResourceEntry* block =
        FindResourceEntry(m->resources, MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
    if (!block || id > 0xFFFF) return false;
    size_t at = 0;
    for (UINT i = 0;; ++i) {
        if (at + 2 > block->size) return false;
        uint16_t count;
        memcpy(&count, block->data + at, 2);
        if (size_t(count) * 2 > block->size - at - 2) return false;
        if (i == (id & 15)) {
            *text = reinterpret_cast<const WCHAR*>(block->data + at + 2);
            *length = count;
            return count != 0;
        }
        at += 2 + size_t(count) * 2;
    }
}

}  // namespace

extern "C" {

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return GuardEntry(HRSRC(nullptr), [&]() -> HRSRC {
        Module* m = ModuleFromHandle(module);
        if (!m) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const ResourceEntry* entry = FindResourceEntry(m->resources, name, type);
        if (!entry) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
    });
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    return GuardEntry(HGLOBAL(nullptr), [&]() -> HGLOBAL {
        const ResourceEntry* entry = EntryOf(ModuleFromHandle(module), resource);
        if (!entry) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // An empty resource still gets a usable, distinct pointer.
        return const_cast<uint8_t*>(entry->data ? entry->data : reinterpret_cast<const uint8_t*>(entry));
    });
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    return GuardEntry(DWORD(0), [&]() -> DWORD {
        const ResourceEntry* entry = EntryOf(ModuleFromHandle(module), resource);
        if (!entry) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        return entry->size;
    });
}

int LoadStringW(HMODULE module, UINT id, LPWSTR buffer, int bufferMax) {
    return GuardEntry(0, [&]() -> int {
        Module* m = ModuleFromHandle(module);
        if (!buffer || bufferMax < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const WCHAR* text = nullptr;
        int length = 0;
        if (!m || !FindString(m, id, &text, &length)) {
            if (bufferMax > 0) buffer[0] = 0;
            SetLastError(m ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_HANDLE);
            return 0;
        }
        if (bufferMax == 0) {
            // The read-only form: a pointer to the resource's own characters,
            // which are not terminated.
            memcpy(buffer, &text, sizeof text);
            return length;
        }
        int copied = length < bufferMax - 1 ? length : bufferMax - 1;
        memcpy(buffer, text, size_t(copied) * sizeof(WCHAR));
        buffer[copied] = 0;
        return copied;
    });
}

}  // extern "C"
