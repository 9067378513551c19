// CreateFileW, ReadFile, WriteFile and GetFileSize on device files.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/files.h"
#include "device/kernel.h"
#include "files/file_object.h"
#include "files/names.h"
#include "files/open_existing.h"
#include "files/paths.h"
#include "files/status_cache.h"
#include "kernel/entry_guard.h"
#include "kernel/plain_file.h"

namespace {

FileObject* FileFromHandle(HANDLE file) {
    auto* object = static_cast<FileObject*>(HandleObject(file, kKindFile));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// 0 with errno when the status cannot be read.
mode_t ExistingMode(const std::string& relative) {
    int fd = OpenBelowDeviceRoot(relative, O_PATH);
    struct stat st;
    bool ok = fd >= 0 && fstat(fd, &st) == 0;
    int error = errno;
    if (fd >= 0) close(fd);
    errno = error;
    return ok ? st.st_mode : 0;
}

// Opens are made without waiting, so that a host pipe or device node below
// the device root never blocks the caller; the device has only files and
// folders, so anything else is refused. A kept file waits as usual again.
int KeepRegularFile(int fd) {
    if (CheckPlainFile(fd, UINT64_MAX) != PlainFile::Ok) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

extern "C" {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                   HANDLE) {
    return GuardEntry(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        if (!path || !*path) {  // no name at all: not the root folder
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        int open;
        switch (disposition) {
        case CREATE_NEW: open = O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: open = O_CREAT | O_TRUNC; break;
        case OPEN_EXISTING: open = 0; break;
        case OPEN_ALWAYS: open = O_CREAT; break;
        case TRUNCATE_EXISTING: open = O_TRUNC; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
        }
        bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
        if (disposition == TRUNCATE_EXISTING && !writes) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        open |= writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;

        if (disposition == OPEN_EXISTING && !writes) {
            std::string relative;
            int fd = OpenExistingForReading(path, &relative);
            if (fd < 0) return INVALID_HANDLE_VALUE;
            if ((fd = KeepRegularFile(fd)) < 0) {
                SetLastError(ERROR_ACCESS_DENIED);
                return INVALID_HANDLE_VALUE;
            }
            SetLastError(0);
            return RegisterKernelObject(new FileObject(fd, relative));
        }
        // Opening an existing file proves by itself that it is there, so a
        // listing's fresh status will do; creating needs the host's word.
        DeviceLocation location;
        DWORD error = disposition == OPEN_EXISTING ? LocateDevicePathRecent(path, &location)
                                                   : LocateDevicePath(path, &location);
        if (error) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        if (!location.parentExists) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (!location.exists && (open & O_CREAT) && !IsValidNewName(location.leaf)) {
            SetLastError(ERROR_INVALID_NAME);
            return INVALID_HANDLE_VALUE;
        }
        if (location.exists && disposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // A read-only file refuses every handle that writes (also to a host
        // superuser, whom the host's own check would let through).
        if (location.exists && writes) {
            mode_t mode = ExistingMode(location.relative);
            if (!(mode & S_IWUSR)) {
                SetLastError(mode ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, true));
                return INVALID_HANDLE_VALUE;
            }
        }
        unsigned mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
        int fd = OpenBelowDeviceRoot(location.relative, open | O_NONBLOCK, mode);
        if (fd < 0) {
            error = errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, true);
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        if ((fd = KeepRegularFile(fd)) < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        bool existed = location.exists;
        HANDLE handle = RegisterKernelObject(new FileObject(fd, location.relative));
        if (writes || (open & O_CREAT)) ForgetStatus(location.relative);
        // Opening an existing file with CREATE_ALWAYS or OPEN_ALWAYS succeeds and says so.
        const bool opened = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
        SetLastError(opened ? ERROR_ALREADY_EXISTS : 0);
        return handle;
    });
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        FileObject* object = FileFromHandle(file);
        if (read) *read = 0;
        if (!object) return FALSE;
        DWORD done = 0;
        while (done < toRead) {
            ssize_t n = ::read(object->fd, static_cast<char*>(buffer) + done, toRead - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
                return FALSE;
            }
            if (n == 0) break;
            done += DWORD(n);
        }
        if (read) *read = done;
        return TRUE;
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        FileObject* object = FileFromHandle(file);
        if (written) *written = 0;
        if (!object) return FALSE;
        DWORD done = 0;
        while (done < toWrite) {
            ssize_t n = ::write(object->fd, static_cast<const char*>(buffer) + done, toWrite - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
                if (written) *written = done;
                return FALSE;
            }
            done += DWORD(n);
        }
        ForgetStatus(object->relative);
        if (written) *written = done;
        return TRUE;
    });
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    return GuardEntry(DWORD(INVALID_FILE_SIZE), [&]() -> DWORD {
        FileObject* object = FileFromHandle(file);
        struct stat st;
        if (!object || fstat(object->fd, &st) != 0) {
            if (object) SetLastError(ERROR_READ_FAULT);
            return 0xFFFFFFFF;
        }
        uint64_t size = uint64_t(st.st_size);
        if (sizeHigh) *sizeHigh = DWORD(size >> 32);
        SetLastError(0);
        return DWORD(size);
    });
}

}  // extern "C"
