// The registry helpers: every read, write and delete of a value goes through
// them. They hand back the registry's status unchanged.
#include "appstate.h"

LONG QueryRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName, void* data, DWORD* dataSize) {
    DWORD type = 0;
    if (!subKey) return RegQueryValueExW(root, valueName, nullptr, &type, static_cast<LPBYTE>(data), dataSize);
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(root, subKey, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    status = RegQueryValueExW(key, valueName, nullptr, &type, static_cast<LPBYTE>(data), dataSize);
    RegCloseKey(key);
    return status;
}

LONG QueryRegDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* value) {
    DWORD size = sizeof(DWORD);
    return QueryRegValue(root, subKey, valueName, value, &size);
}

LONG QueryRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, WCHAR* buffer, DWORD chars) {
    DWORD size = chars * sizeof(WCHAR);
    LONG status = QueryRegValue(root, subKey, valueName, buffer, &size);
    if (status != ERROR_SUCCESS) return status;
    DWORD stored = size / sizeof(WCHAR);
    for (DWORD i = 0; i < stored; ++i) {
        if (buffer[i] == 0) return ERROR_SUCCESS;
    }
    if (stored >= chars) return ERROR_MORE_DATA;
    buffer[stored] = 0;
    return ERROR_SUCCESS;
}

LONG SetRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName, const void* data, DWORD dataSize, DWORD type) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (!subKey) return RegSetValueExW(root, valueName, 0, type, bytes, dataSize);
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG status = RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExW(key, valueName, 0, type, bytes, dataSize);
    RegCloseKey(key);
    return status;
}

LONG SetRegString(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text) {
    DWORD size = DWORD(lstrlenW(text) + 1) * sizeof(WCHAR);
    return SetRegValue(root, subKey, valueName, text ? text : EmptyString, size, REG_SZ);
}

LONG SetRegDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD value) {
    return SetRegValue(root, subKey, valueName, &value, sizeof(DWORD), REG_DWORD);
}

// Opens rather than creates: deleting from a missing key changes nothing.
LONG DeleteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(root, subKey, 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) return status;
    status = RegDeleteValueW(key, valueName);
    RegCloseKey(key);
    return status;
}
