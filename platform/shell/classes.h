// File types of the device in HKEY_CLASSES_ROOT: ".ext" names a ProgID with
// its default value; the ProgID's default value is the type's name and its
// "Shell\Open\Command" default value the command that opens a file of it.
#pragma once

#include <string>

// The default (or named) REG_SZ value of a key below HKEY_CLASSES_ROOT.
bool ReadClassString(const std::u16string& key, const char16_t* valueName, std::u16string* value);
// The ProgID of an extension (".txt"), or false when the type is unknown.
bool ProgIdOfExtension(const std::u16string& extension, std::u16string* progId);
// Whether HKEY_CLASSES_ROOT knows the extension. Asked for every file a
// folder listing shows, so answers are kept for two seconds.
bool IsKnownExtension(const std::u16string& extension);
// The open command of an extension's type (with its "%1").
bool OpenCommandOfExtension(const std::u16string& extension, std::u16string* command);
