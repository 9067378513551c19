// The shell's special folders of the Pocket PC.
#pragma once

// The device path of a special folder (CSIDL_...), or null for an unknown one.
const char16_t* SpecialFolderPath(int csidl);
// Every special folder, for populating a new device; ends with null.
extern const char16_t* const kSpecialFolders[];
