// Name parts of device paths, for the shell.
#pragma once

#include <string>

#include "device/types.h"

// The extension of a name, dot included, folded to lower-case ASCII; "" when none.
std::u16string LowerExtension(const std::u16string& name);
// The last component of a device path.
std::u16string FileNamePart(const std::u16string& path);
