// The new content is written, flushed and closed under a hidden name of its
// own (a leading dot, this process and a count), and only then renamed over
// the old name; any failure on the way removes it again.
#include "files/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "device/kernel.h"
#include "files/names.h"
#include "files/paths.h"
#include "files/status_cache.h"

namespace {

std::atomic<unsigned> g_made{0};

bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The new file, complete and on the disk, under `temporary` in `parent`.
bool WriteBeside(int parent, const std::string& temporary, const std::string& content, mode_t mode) {
    int fd = openat(parent, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // A full disk may tell only at the flush or at the close.
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

}  // namespace

bool ReplaceDeviceFile(const WCHAR* path, const std::string& content) {
    if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
    DeviceLocation location;
    if (DWORD error = LocateDevicePath(path, &location)) return Fail(error);
    if (!location.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
    if (location.relative.empty()) return Fail(ERROR_ACCESS_DENIED);  // the root folder
    if (!location.exists && !IsValidNewName(location.leaf)) return Fail(ERROR_INVALID_NAME);
    // A folder is no file to replace, and a read-only file refuses, as to CreateFileW.
    if (location.exists && (S_ISDIR(location.status.st_mode) || !(location.status.st_mode & S_IWUSR)))
        return Fail(ERROR_ACCESS_DENIED);
    int parent = OpenBelowDeviceRoot(ParentOf(location.relative), O_PATH | O_DIRECTORY);
    if (parent < 0) return Fail(ErrorFromErrno(errno, true));
    std::string temporary = "." + location.leaf + ".new-" + std::to_string(getpid()) + "-" + std::to_string(++g_made);
    mode_t mode = location.exists ? (location.status.st_mode & 0777) : 0644;
    ForgetStatus(location.relative);
    bool ok = WriteBeside(parent, temporary, content, mode) &&
              renameat(parent, temporary.c_str(), parent, location.leaf.c_str()) == 0;
    int error = errno;
    if (!ok) unlinkat(parent, temporary.c_str(), 0);
    close(parent);
    if (!ok) return Fail(ErrorFromErrno(error, true));
    SetLastError(0);
    return true;
}
