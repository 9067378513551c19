// The quick way in for a name spelt as the host spells it (as a listing
// gives it), else the lookup that may answer from a recent listing: opening
// an existing file proves by itself that it is there.
#include "files/open_existing.h"

#include <errno.h>
#include <fcntl.h>

#include "device/kernel.h"
#include "files/paths.h"

int OpenExistingForReading(const WCHAR* devicePath, std::string* relative) {
    int fd = OpenDevicePathAsSpelt(devicePath, O_RDONLY | O_NONBLOCK, relative);
    if (fd >= 0) return fd;
    DeviceLocation location;
    if (DWORD error = LocateDevicePathRecent(devicePath, &location)) {
        SetLastError(error);
        return -1;
    }
    if (!location.parentExists) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return -1;
    }
    fd = OpenBelowDeviceRoot(location.relative, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, true));
        return -1;
    }
    *relative = std::move(location.relative);
    return fd;
}
