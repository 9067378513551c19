// Small file helpers of the shell, on device paths through the device's own
// file functions.
#pragma once

#include <string>

#include "device/types.h"

// The whole file, when it holds at most maxBytes; the last error is set on failure.
bool ReadDeviceFile(const WCHAR* path, size_t maxBytes, std::string* content);
// Creates or replaces the file with the content.
bool WriteDeviceFile(const WCHAR* path, const std::string& content);
// The extension of a name, dot included, folded to lower-case ASCII; "" when none.
std::u16string LowerExtension(const std::u16string& name);
// The last component of a device path.
std::u16string FileNamePart(const std::u16string& path);
