// Room left under the host's cap on this process's address space (ulimit -v,
// prlimit --as), for the few libraries that do not live through a failed
// allocation and must be entered only with room for what they take.
#pragma once

#include <stddef.h>

// Bytes this process may still map; SIZE_MAX when there is no cap. Asks the
// host without allocating.
size_t AddressSpaceLeft();
