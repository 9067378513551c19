// Opening an existing device file to read it, as CreateFileW with
// OPEN_EXISTING and GENERIC_READ does, for the platform's own readers too.
#pragma once

#include <string>

#include "device/types.h"

// A descriptor opened read-only and without waiting (so that a host pipe
// below the device root never blocks), and the path below fs/; the caller
// checks that it is a plain file. -1 with the last error set on failure.
int OpenExistingForReading(const WCHAR* devicePath, std::string* relative);
