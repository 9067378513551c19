// System information: the version record of the device's system and the
// system parameters the programs ask for (the platform type string, the work
// area). The platform type is a device setting in the registry, so a test or
// a person can make the device claim to be another platform.
#include <string>

#include "device/kernel.h"
#include "device/registry.h"
#include "kernel/entry_guard.h"

namespace {

constexpr DWORD kMajorVersion = 3;
constexpr DWORD kMinorVersion = 0;
constexpr DWORD kBuildNumber = 11171;
static_assert(sizeof(OSVERSIONINFOW) == 276, "the record size callers pass");

const WCHAR kPlatformKey[] = u"System\\Platform";
const WCHAR kPlatformValue[] = u"Type";
const WCHAR kDefaultPlatformType[] = u"PocketPC";

// The device screen and the taskbar along its top edge.
constexpr LONG kScreenWidth = 240;
constexpr LONG kScreenHeight = 320;
constexpr LONG kTaskbarHeight = 26;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Reads a REG_SZ value whole, up to its first terminator; the stored data
// need not carry one. Returns the registry's status, or ERROR_INVALID_DATA
// for a value of another type.
LONG ReadStringValue(HKEY key, LPCWSTR name, std::u16string* text) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        LONG status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS) return status;
        if (type != REG_SZ) return ERROR_INVALID_DATA;
        std::u16string data(size / sizeof(WCHAR) + 1, u'\0');
        DWORD got = DWORD(data.size() * sizeof(WCHAR));
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) continue;  // it grew between the two reads
        if (status != ERROR_SUCCESS) return status;
        if (type != REG_SZ) return ERROR_INVALID_DATA;
        data.resize(got / sizeof(WCHAR));
        *text = data.substr(0, data.find(u'\0'));
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

// The platform type string: the device setting, or "PocketPC" when the
// device has none.
LONG ReadPlatformType(std::u16string* type) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlatformKey, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        status = ReadStringValue(key, kPlatformValue, type);
        RegCloseKey(key);
    }
    if (status == ERROR_FILE_NOT_FOUND) {
        *type = kDefaultPlatformType;
        return ERROR_SUCCESS;
    }
    return status;
}

BOOL GetPlatformTypeString(UINT size, LPVOID data) {
    if (!data) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string type;
    if (LONG status = ReadPlatformType(&type); status != ERROR_SUCCESS) return Fail(DWORD(status));
    if (type.size() + 1 > size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    WCHAR* out = static_cast<WCHAR*>(data);
    type.copy(out, type.size());
    out[type.size()] = 0;
    return TRUE;
}

BOOL GetWorkArea(LPVOID data) {
    if (!data) return Fail(ERROR_INVALID_PARAMETER);
    *static_cast<RECT*>(data) = RECT{0, kTaskbarHeight, kScreenWidth, kScreenHeight};
    return TRUE;
}

}  // namespace

extern "C" {

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!info) return Fail(ERROR_INVALID_PARAMETER);
        if (info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) return Fail(ERROR_INSUFFICIENT_BUFFER);
        info->dwMajorVersion = kMajorVersion;
        info->dwMinorVersion = kMinorVersion;
        info->dwBuildNumber = kBuildNumber;
        info->dwPlatformId = VER_PLATFORM_WIN32_CE;
        for (WCHAR& c : info->szCSDVersion) c = 0;
        return TRUE;
    });
}

// param is the size of data in characters for SPI_GETPLATFORMTYPE.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID data, UINT) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        switch (action) {
        case SPI_GETPLATFORMTYPE:
            return GetPlatformTypeString(param, data);
        case SPI_GETWORKAREA:
            return GetWorkArea(data);
        default:
            return Fail(ERROR_INVALID_PARAMETER);
        }
    });
}

}  // extern "C"
