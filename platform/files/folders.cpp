// DeleteFileW, CreateDirectoryW and RemoveDirectoryW.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/files.h"
#include "device/kernel.h"
#include "files/names.h"
#include "files/paths.h"
#include "files/status_cache.h"
#include "kernel/entry_guard.h"

namespace {

// Locates an existing path (not the root) and reads its status.
bool LocateExisting(LPCWSTR path, DeviceLocation* location, struct stat* st) {
    if (DWORD error = LocateDevicePath(path, location)) {
        SetLastError(error);
        return false;
    }
    if (!location->exists) {
        SetLastError(location->parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (location->relative.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    int fd = OpenBelowDeviceRoot(location->relative, O_PATH);
    bool ok = fd >= 0 && fstat(fd, st) == 0;
    if (!ok) SetLastError(ErrorFromErrno(errno, true));
    if (fd >= 0) close(fd);
    return ok;
}

// unlinkat/mkdirat in the parent folder, opened beneath the device root.
int InParent(const DeviceLocation& location, int (*action)(int, const char*, int), int arg) {
    ForgetStatus(location.relative);
    int parent = OpenBelowDeviceRoot(ParentOf(location.relative), O_PATH | O_DIRECTORY);
    if (parent < 0) return -1;
    int result = action(parent, location.leaf.c_str(), arg);
    int saved = errno;
    close(parent);
    errno = saved;
    return result;
}

int Unlink(int dir, const char* name, int flags) { return unlinkat(dir, name, flags); }
int MakeDir(int dir, const char* name, int mode) { return mkdirat(dir, name, mode_t(mode)); }

}  // namespace

extern "C" {

BOOL DeleteFileW(LPCWSTR path) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!path || !*path) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        DeviceLocation location;
        struct stat st;
        if (!LocateExisting(path, &location, &st)) return FALSE;
        // Folders go with RemoveDirectoryW; read-only files are protected.
        if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (InParent(location, Unlink, 0) != 0) {
            SetLastError(ErrorFromErrno(errno, true));
            return FALSE;
        }
        return TRUE;
    });
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceLocation location;
        if (DWORD error = LocateDevicePath(path, &location)) {
            SetLastError(error);
            return FALSE;
        }
        if (location.exists) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (!location.parentExists) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        if (!IsValidNewName(location.leaf)) {
            SetLastError(ERROR_INVALID_NAME);
            return FALSE;
        }
        if (InParent(location, MakeDir, 0755) != 0) {
            SetLastError(ErrorFromErrno(errno, true));
            return FALSE;
        }
        return TRUE;
    });
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        DeviceLocation location;
        struct stat st;
        if (!LocateExisting(path, &location, &st)) return FALSE;
        if (!S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        ForgetStatusTree(location.relative);
        if (InParent(location, Unlink, AT_REMOVEDIR) != 0) {
            SetLastError(ErrorFromErrno(errno, true));
            return FALSE;
        }
        return TRUE;
    });
}

}  // extern "C"
