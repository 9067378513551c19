// Reading the target of a shortcut file in the menu folder, the upper-cased
// extension by which a shortcut file is recognised, and exact text equality.
#include "menuscan.h"

BOOL SameText(LPCWSTR a, LPCWSTR b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

LPCWSTR GetUpperExtension(LPCWSTR path, LPWSTR out, int size) {
    if (!path || !out || size <= 1) return nullptr;
    int length = lstrlenW(path);
    int stop = length > size - 1 ? length - (size - 1) : 0;
    int dot = -1;
    for (int i = length - 1; i >= stop; --i) {
        if (path[i] == u'.') {
            dot = i;
            break;
        }
    }
    if (dot < 0) return nullptr;
    int n = 0;
    for (int i = dot; i < length; ++i) {
        WCHAR c = path[i];
        out[n++] = c >= u'a' && c <= u'z' ? WCHAR(c - u'a' + u'A') : c;
    }
    out[n] = 0;
    return path + dot;
}

BOOL ReadShortcutTarget(LPCWSTR path, LPWSTR target, int size) {
    if (!path || !target || size <= 0) return FALSE;
    WCHAR extension[MAX_PATH];
    if (!GetUpperExtension(path, extension, MAX_PATH) || !SameText(extension, u".LNK")) return FALSE;

    WCHAR text[MAX_PATH];
    text[0] = 0;
    BOOL result = SHGetShortcutTarget(path, text, MAX_PATH);
    if (!result || !text[0]) return FALSE;
    text[MAX_PATH - 1] = 0;

    if (text[0] == u'"') {
        // A quoted path: the arguments after the closing quote are dropped.
        int from = 1, n = 0;
        while (text[from] && text[from] != u'"' && n < size - 1) target[n++] = text[from++];
        target[n] = 0;
        if (text[from] && text[from] != u'"') {
            target[0] = 0;  // the path did not fit
            return FALSE;
        }
        // "" names nothing; taken as a path it would be the device's root.
        return n > 0 ? result : FALSE;
    }
    if (lstrlenW(text) >= size) return FALSE;
    lstrcpyW(target, text);
    return result;
}
