// GetFileAttributesW and the attributes shared with the folder search.
#include "files/attributes.h"

#include "device/kernel.h"
#include "files/paths.h"
#include "kernel/entry_guard.h"

DWORD AttributesFromStat(const struct stat& st, const std::string& hostName) {
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!hostName.empty() && hostName[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

FILETIME FileTimeFrom(const struct timespec& time) {
    // 100-nanosecond intervals since 1601-01-01.
    uint64_t ticks = (uint64_t(time.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(time.tv_nsec) / 100;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

extern "C" DWORD GetFileAttributesW(LPCWSTR path) {
    return GuardEntry(DWORD(INVALID_FILE_ATTRIBUTES), [&]() -> DWORD {
        DeviceLocation location;
        if (DWORD error = LocateDevicePath(path, &location)) {
            SetLastError(error);
            return INVALID_FILE_ATTRIBUTES;
        }
        if (!location.exists) {
            SetLastError(location.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
            return INVALID_FILE_ATTRIBUTES;
        }
        return AttributesFromStat(location.status, location.leaf);
    });
}
