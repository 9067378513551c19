// The device's string functions on UTF-16 text (collation lives apart, in
// collation.cpp, formatting in format.cpp) and the conversions between code pages.
#include <string.h>

#include <string>

#include "device/kernel.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"

extern "C" {

int lstrlenW(LPCWSTR text) {
    if (!text) return 0;
    int n = 0;
    while (text[n]) ++n;
    return n;
}

LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR src) {
    if (!dest) return nullptr;
    int i = 0;
    if (src)
        for (; src[i]; ++i) dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int count) {
    if (!dest || count <= 0) return dest;
    int i = 0;
    if (src)
        for (; i < count - 1 && src[i]; ++i) dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

LPWSTR lstrcatW(LPWSTR dest, LPCWSTR src) {
    if (!dest) return nullptr;
    lstrcpyW(dest + lstrlenW(dest), src);
    return dest;
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR src, int srcLen, LPWSTR dest, int destLen) {
    return GuardEntry(0, [&]() -> int {
        if (!src) return 0;
        // The host's code page is UTF-8, for CP_ACP as for CP_UTF8.
        std::string_view in = srcLen < 0 ? std::string_view(src, strlen(src) + 1) : std::string_view(src, srcLen);
        std::u16string wide = FromUtf8(in);
        if (destLen == 0) return int(wide.size());
        if (!dest || int(wide.size()) > destLen) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        for (size_t i = 0; i < wide.size(); ++i) dest[i] = wide[i];
        return int(wide.size());
    });
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR src, int srcLen, LPSTR dest, int destLen, LPCSTR, BOOL* usedDefault) {
    return GuardEntry(0, [&]() -> int {
        if (usedDefault) *usedDefault = FALSE;
        if (!src) return 0;
        std::u16string_view in =
            srcLen < 0 ? std::u16string_view(src, lstrlenW(src) + 1) : std::u16string_view(src, srcLen);
        std::string narrow = ToUtf8(in);
        if (destLen == 0) return int(narrow.size());
        if (!dest || int(narrow.size()) > destLen) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        memcpy(dest, narrow.data(), narrow.size());
        return int(narrow.size());
    });
}

}  // extern "C"
