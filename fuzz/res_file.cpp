// Compiled resource files (.res), as a program embeds them: read or
// refused, then used.
#include <stddef.h>
#include <stdint.h>

#include "resource_use.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceDirectory directory;
    if (ParseResFile(data, size, &directory)) UseResources(directory);
    return 0;
}
