// The system image list index of a file's small icon, chosen by its type:
// folders, programs, shortcuts by their target, documents by extension.
// Each type is looked up in the image list once per process and device.
#pragma once

#include <sys/stat.h>

#include <string>

#include "device/types.h"

// hostExecutable: the file is a program the host can run (known from its
// status); `status` is the file's status as just found. A path described
// from attributes alone passes false and no status, so that no file is
// opened: a shortcut then gets the plain shortcut icon.
int SmallIconIndex(const std::u16string& devicePath, DWORD attributes, bool hostExecutable,
                   const struct stat* status);
