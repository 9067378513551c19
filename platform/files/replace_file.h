// Writing a whole small device file so that it is never seen half made: the
// content goes to a new hidden file beside the name, which then takes the
// name in one step. A full disk leaves the old file (or no file) as it was,
// and nothing beside it.
#pragma once

#include <string>

#include "device/types.h"

// Creates or replaces the file at `path` with the content. On failure false
// with the last error that CreateFileW or WriteFile would have set, and no
// change on the device.
bool ReplaceDeviceFile(const WCHAR* path, const std::string& content);
