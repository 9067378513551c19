// Test control of the local heap: make chosen allocations fail, so that the
// programs' paths for a failed allocation can be run for real.
#pragma once

#include <stddef.h>

// The next `after` allocations succeed, then `count` fail (count -1: all fail).
void HeapFailAfter(long after, long count = 1);
void HeapFailNever();
// Number of live local-heap blocks (for leak checks in tests).
long HeapLiveBlocks();
