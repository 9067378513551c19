// Reading a whole small device file in one go, for the platform's own readers
// of little text files (shortcuts): one open, one status, usually one read,
// and the status handed back so that what was read can be told apart from a
// later version of the same file.
#pragma once

#include <sys/stat.h>

#include <string>

#include "device/types.h"

// The whole file when it holds at most maxBytes. On failure false with the
// last error that CreateFileW and ReadFile would have set: the path's error,
// ERROR_ACCESS_DENIED for anything but a plain file, ERROR_READ_FAULT, or
// ERROR_BAD_FORMAT when the file is larger.
bool ReadSmallDeviceFile(const WCHAR* path, size_t maxBytes, std::string* content, struct stat* status);
