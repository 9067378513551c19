// Icon theme indexes as any folder on $XDG_DATA_DIRS may hold them (read
// whole within the reader's cap): every text is read, and what comes out is
// a folder list a lookup can follow, for the launcher's size and for others.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "gdi/theme_index.h"

namespace {

void Check(std::string_view index, int wanted) {
    const std::vector<ThemeFolder> folders = ThemeIndexFolders(index, wanted);
    for (size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].size < wanted || folders[i].name.empty()) abort();
        if (i > 0 && folders[i].size < folders[i - 1].size) abort();
        // Every name is one the index gives, so the list is bounded by it.
        if (index.find(folders[i].name) == std::string_view::npos) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view index(reinterpret_cast<const char*>(data), size);
    Check(index, 16);
    Check(index, int(size % 97) - 8);  // also sizes below one and large ones
    return 0;
}
