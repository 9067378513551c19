// Device paths and host paths. A device path is rooted at "\" and maps below
// the device's fs/ folder; names match existing host names without regard to
// letter case; ".." never climbs above the device root.
//
// Separators are "\" and "/"; a path without a leading separator is taken
// from the root too (the device has no current folder). Of several host names
// that differ only in letter case, the one spelt exactly as asked wins, else
// the first in byte order. A symbolic link is followed only while it stays
// inside the device: one that leads outside is treated as not there.
#pragma once

#include <sys/stat.h>

#include <string>

#include "device/types.h"

// The host path for a device path (existing components resolved to their host
// spelling, the rest kept as given). False for a path that is not a device path.
bool ResolveDevicePath(const WCHAR* devicePath, std::string* hostPath);
// The device path ("\..." ) of a host path below fs/; false outside the device.
bool DevicePathFromHost(const std::string& hostPath, std::u16string* devicePath);

// What a device path names on the host.
struct DeviceLocation {
    std::string relative;  // the host path below fs/ ("" for the root itself)
    std::string leaf;      // host name of the last component ("" for the root)
    bool exists = false;        // the whole path exists inside the device
    bool parentExists = false;  // the folder that holds (or would hold) it exists
    struct stat status {};      // of what it names (links followed), when it exists
};
// 0, or the platform's error for a path that is not usable at all:
// ERROR_INVALID_NAME (no device path), ERROR_FILENAME_EXCED_RANGE (260
// characters or more), ERROR_ACCESS_DENIED (it leads outside the device).
DWORD LocateDevicePath(const WCHAR* devicePath, DeviceLocation* location);
// The full host path of a location, as ResolveDevicePath gives it.
std::string HostPathOf(const DeviceLocation& location);

// LocateDevicePath that may answer from a folder listing of the last second
// (files/status_cache.h). For describing files only, never for acting on them.
DWORD LocateDevicePathRecent(const WCHAR* devicePath, DeviceLocation* location);

// Opens an existing device path spelt exactly as the host spells it (no
// creating flags): the quick way in for a name just listed; on failure the
// caller goes the long way through LocateDevicePath.
int OpenDevicePathAsSpelt(const WCHAR* devicePath, int flags, std::string* relative);

// The path below fs/ of a device path spelt exactly as the host spells it,
// without a look at the disk. False for a path that is not a device path.
bool SpeltRelativePath(const WCHAR* devicePath, std::string* relative);
// statx(2) of a path below fs/, links followed wherever they lead: only for
// telling whether the path still names a folder this process opened beneath
// the root (by its device and inode), never for describing it.
bool StatxBelowDeviceRoot(const std::string& relative, struct statx* status);

// open(2) of a path below fs/ that can never leave the device, however its
// symbolic links point; -1 with errno (EXDEV for an escape) on failure.
int OpenBelowDeviceRoot(const std::string& relative, int flags, unsigned mode = 0);

// The device's error code for a failed host call.
DWORD ErrorFromErrno(int error, bool parentExists);
