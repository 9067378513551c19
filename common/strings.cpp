// Owned strings: zero-initialised local-heap copies, released by one rule
// that never frees EmptyString.
#include "appstate.h"

LPWSTR DuplicateString(LPCWSTR text) {
    int length = text ? lstrlenW(text) : 0;
    LPWSTR copy = static_cast<LPWSTR>(LocalAlloc(LMEM_ZEROINIT, size_t(length + 1) * sizeof(WCHAR)));
    if (!copy) return nullptr;
    if (text) lstrcpyW(copy, text);
    return copy;
}

LPWSTR DuplicateStringOr(LPCWSTR text, LPWSTR fallback) {
    LPWSTR copy = DuplicateString(text);
    return copy ? copy : fallback;
}

void FreeAppString(LPWSTR* field) {
    if (*field && *field != EmptyString) LocalFree(*field);
    *field = nullptr;
}
