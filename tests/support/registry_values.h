// Small helpers for the registry tests: write, read and list values in one call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device.h"

using Bytes = std::vector<BYTE>;

inline HKEY CreateKey(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
}

inline LONG SetBytes(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
    return RegSetValueExW(key, name, 0, type, data.empty() ? nullptr : data.data(), DWORD(data.size()));
}

// Status of the query; the type and data on success.
inline LONG GetBytes(HKEY key, const char16_t* name, DWORD* type, Bytes* data) {
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data->assign(size, 0);
    return RegQueryValueExW(key, name, nullptr, type, data->data(), &size);
}

inline Bytes StringBytes(const std::u16string& text, bool terminated = true) {
    std::u16string s = text;
    if (terminated) s.push_back(0);
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data());
    return Bytes(p, p + s.size() * 2);
}

// The key's value names in the order the registry lists them.
inline std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    WCHAR name[64];
    DWORD size;
    for (DWORD i = 0; RegEnumValueW(key, i, name, &(size = 64), nullptr, nullptr, nullptr, nullptr) == 0; ++i)
        names.push_back(name);
    return names;
}
