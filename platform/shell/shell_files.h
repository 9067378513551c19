// Small file helpers of the shell, on device paths through the device's own
// file functions.
#pragma once

#include <string>

#include "device/types.h"

// Creates or replaces the file with the content.
bool WriteDeviceFile(const WCHAR* path, const std::string& content);
// The extension of a name, dot included, folded to lower-case ASCII; "" when none.
std::u16string LowerExtension(const std::u16string& name);
// The last component of a device path.
std::u16string FileNamePart(const std::u16string& path);
