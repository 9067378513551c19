// The device's string functions on UTF-16 text (collation lives apart, in
// collation.cpp) and the conversions between code pages.
#include <stdarg.h>
#include <string.h>

#include <string>

#include "device/kernel.h"
#include "kernel/text.h"

namespace {

void AppendNumber(std::u16string& out, unsigned long long value, bool negative, int base, bool upper,
                  int width, bool zeroPad) {
    char digits[32];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[value % base];
        value /= base;
    } while (value);
    int len = n + (negative ? 1 : 0);
    if (negative && zeroPad) out += u'-';
    for (; len < width; ++len) out += zeroPad ? u'0' : u' ';
    if (negative && !zeroPad) out += u'-';
    while (n) out += char16_t(digits[--n]);
}

}  // namespace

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

int wsprintfW(LPWSTR dest, LPCWSTR format, ...) {
    constexpr int kMax = 1024;  // the device's limit for one formatted text
    std::u16string out;
    va_list args;
    va_start(args, format);
    for (const WCHAR* p = format; p && *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        bool zeroPad = false;
        int width = 0;
        if (*p == u'0') {
            zeroPad = true;
            ++p;
        }
        while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
        bool isLong = false;
        if (*p == u'l') {
            isLong = true;
            ++p;
        }
        switch (*p) {
        case u's': {
            const WCHAR* s = va_arg(args, const WCHAR*);
            std::u16string_view text = s ? std::u16string_view(s) : std::u16string_view(u"(null)");
            for (int pad = width - int(text.size()); pad > 0; --pad) out += u' ';
            out += text;
            break;
        }
        case u'S': {
            const char* s = va_arg(args, const char*);
            std::u16string text = FromUtf8(s ? s : "(null)");
            for (int pad = width - int(text.size()); pad > 0; --pad) out += u' ';
            out += text;
            break;
        }
        case u'c':
            out += char16_t(va_arg(args, int));
            break;
        case u'd':
        case u'i': {
            long long v = isLong ? va_arg(args, long) : va_arg(args, int);
            AppendNumber(out, v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v, v < 0, 10, false,
                         width, zeroPad);
            break;
        }
        case u'u':
        case u'x':
        case u'X': {
            unsigned long long v = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned);
            AppendNumber(out, v, false, *p == u'u' ? 10 : 16, *p == u'X', width, zeroPad);
            break;
        }
        case u'%':
            out += u'%';
            break;
        case 0:
            --p;
            break;
        default:
            out += u'%';
            out += *p;
        }
    }
    va_end(args);
    if (out.size() > size_t(kMax - 1)) out.resize(kMax - 1);
    return CopyToBuffer(out, dest, kMax);
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR src, int srcLen, LPWSTR dest, int destLen) {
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
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR src, int srcLen, LPSTR dest, int destLen, LPCSTR, BOOL* usedDefault) {
    if (usedDefault) *usedDefault = FALSE;
    if (!src) return 0;
    std::u16string_view in = srcLen < 0 ? std::u16string_view(src, lstrlenW(src) + 1) : std::u16string_view(src, srcLen);
    std::string narrow = ToUtf8(in);
    if (destLen == 0) return int(narrow.size());
    if (!dest || int(narrow.size()) > destLen) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(dest, narrow.data(), narrow.size());
    return int(narrow.size());
}

}  // extern "C"
