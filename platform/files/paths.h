// Device paths and host paths. A device path is rooted at "\" and maps below
// the device's fs/ folder; names match existing host names without regard to
// letter case; ".." never climbs above the device root.
#pragma once

#include <string>

#include "device/types.h"

// The host path for a device path (existing components resolved to their host
// spelling, the rest kept as given). False for a path that is not a device path.
bool ResolveDevicePath(const WCHAR* devicePath, std::string* hostPath);
// The device path ("\..." ) of a host path below fs/; false outside the device.
bool DevicePathFromHost(const std::string& hostPath, std::u16string* devicePath);
