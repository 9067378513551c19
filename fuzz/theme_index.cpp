// Icon theme indexes as any folder on $XDG_DATA_DIRS may hold them: every
// text is read, and what comes out is a folder list a lookup can follow.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "gdi/theme_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view index(reinterpret_cast<const char*>(data), size);
    const std::vector<ThemeFolder> folders = ThemeIndexFolders(index, 16);
    for (size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].size < 16 || folders[i].name.empty()) abort();
        if (i > 0 && folders[i].size < folders[i - 1].size) abort();
        if (folders[i].name.size() > size) abort();
    }
    return 0;
}
