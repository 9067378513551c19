// Key and value names: matched without regard to letter case, stored as
// spelled. A key path is names joined by backslashes.
#pragma once

#include <string>
#include <vector>

#include "device/types.h"

// The form that names are compared in (Unicode case folding). Null is "".
std::u16string FoldName(const WCHAR* name);
std::u16string FoldName(const std::u16string& name);
// The names of a key path; empty segments ("a\\\\b", a trailing "\\") are
// skipped. Null or "" gives no names: the key itself.
std::vector<std::u16string> SplitKeyPath(const WCHAR* path);
// Copies a name of `bytes` UTF-16 bytes with its terminator into a buffer of
// *size characters; *size becomes its length. ERROR_MORE_DATA when it does
// not fit, and *size then becomes the characters needed with the terminator.
LONG CopyNameOut(const void* text16, int bytes, WCHAR* name, DWORD* size);
