// Icon theme caches as any folder on $XDG_DATA_DIRS may hold them: every
// byte string is looked up in, and what comes out are folder names that lie
// inside the bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>
#include <vector>

#include "gdi/icon_cache.h"

namespace {

void Check(const uint8_t* data, size_t size, std::string_view name) {
    std::vector<std::string_view> folders;
    bool known = PngFoldersInIconCache(data, size, name, &folders);
    if (!known && !folders.empty()) abort();
    for (std::string_view folder : folders) {
        const uint8_t* start = reinterpret_cast<const uint8_t*>(folder.data());
        if (start < data || start + folder.size() >= data + size || start[folder.size()] != 0) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Names the seeds hold, and one taken from the input's last bytes, so
    // that a chain the fuzzer builds can also be one of its own names.
    for (std::string_view name : {"folder", "text-x-generic", "application-x-executable"}) Check(data, size, name);
    size_t tail = size < 8 ? size : 8;
    Check(data, size, std::string_view(reinterpret_cast<const char*>(data) + size - tail, tail));
    return 0;
}
