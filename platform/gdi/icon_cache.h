// The index of a theme's icons that the host's icon cache tool keeps in the
// theme's icon-theme.cache: for an icon name, the theme's folders that hold
// it and in which forms. With it a lookup costs no look at the disk for
// each folder a name is not in (a name that a theme lacks would otherwise be
// looked for in every one of hicolor's hundreds of folders). The file comes
// from the host (any folder on $XDG_DATA_DIRS), so a lookup accepts any
// bytes, reads no more of them than the folder list and the chain of the
// name's bucket, and keeps nothing but the names of its answer.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>
#include <vector>

// The folders, as the cache names them relative to the theme ("16x16/apps"),
// that hold `name` as a PNG. False when the bytes are not a cache of the
// version this reader knows, or are damaged where the lookup went: the cache
// then tells nothing, and the folders must be looked in.
bool PngFoldersInIconCache(const uint8_t* bytes, size_t size, std::string_view name,
                           std::vector<std::string_view>* folders);
