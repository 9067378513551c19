// Libraries built into the platform ("aygshell.dll", ...): their exports are
// registered by the modules that implement them, and LoadLibraryW finds them
// by name before it looks for a file.
#pragma once

#include <string>

#include "device/kernel.h"

// Registers an export; call from a static initializer of the implementing module.
bool RegisterBuiltinExport(const char16_t* library, const char* name, FARPROC function);
// The export, or null. Library names match without regard to letter case.
FARPROC FindBuiltinExport(const std::u16string& library, const std::string& name);
bool IsBuiltinLibrary(const std::u16string& library);
