// Resource-only libraries (PE images) as a translator or a stranger may put
// them on the device: the resource tree read or refused, then used.
#include <stddef.h>
#include <stdint.h>

#include "resource_use.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceDirectory directory;
    if (ParsePeImage(data, size, &directory)) UseResources(directory);
    return 0;
}
