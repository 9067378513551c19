// How the library loader reaches the device's files. The loader is a kernel
// service, but the device's file system is the files module's, which is
// built on the kernel: the files module hands the loader these calls when
// the platform loads, so the kernel needs none of its headers.
#pragma once

#include <string>

#include "device/types.h"

struct LibraryFileAccess {
    // Opens an existing device file read-only and without waiting, never
    // through a link that leads outside the device, and tells where it lies
    // on the host; -1 when it cannot.
    int (*open)(const WCHAR* devicePath, std::string* hostPath);
    // The device path of a host path below the device's files; false outside.
    bool (*devicePathOf)(const std::string& hostPath, std::u16string* devicePath);
};

void SetLibraryFileAccess(const LibraryFileAccess& access);
