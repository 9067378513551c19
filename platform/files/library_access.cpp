// The files module's side of the library loader's way into the device's
// files (kernel/library_files.h), handed over when the platform loads.
#include <fcntl.h>

#include "files/paths.h"
#include "kernel/library_files.h"

namespace {

int OpenLibraryForLoader(const WCHAR* devicePath, std::string* hostPath) {
    DeviceLocation location;
    if (LocateDevicePath(devicePath, &location) != 0 || !location.exists) return -1;
    *hostPath = HostPathOf(location);
    // Without waiting: a pipe in a library's place must not hold the loader.
    return OpenBelowDeviceRoot(location.relative, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

const bool g_handedOver = (SetLibraryFileAccess({OpenLibraryForLoader, DevicePathFromHost}), true);

}  // namespace
