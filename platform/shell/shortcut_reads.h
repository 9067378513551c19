// Reading shortcut files for the shell, and the texts just read. A shortcut
// that a folder listing of the last second read is taken as it read it
// (files/status_cache.h); any other is read from its file. A menu
// reads a shortcut's target and then asks for its icon, which depends on the
// same text: the second question is answered from the first read when the
// file is still the version that was read (same inode, size, change and
// write times) and the read is less than a second old.
#pragma once

#include <sys/stat.h>

#include <string>

#include "device/types.h"

// The target text of the shortcut file at `path`, as just listed or read
// from the file. False
// with the last error set when it is no shortcut or cannot be read.
bool ReadShortcutText(const WCHAR* path, std::u16string* text);
// The text of the shortcut at `path` as last read within the second, when
// `status` is still that of the version read.
bool FindRecentShortcutText(const std::u16string& path, const struct stat& status, std::u16string* text);
