// Test control of the local heap: make chosen allocations fail, so that the
// programs' paths for a failed allocation can be run for real.
#pragma once

#include <stddef.h>

// The next `after` allocations succeed, then `count` fail (count -1: all fail).
void HeapFailAfter(long after, long count = 1);
void HeapFailNever();
// Number of live local-heap blocks (for leak checks in tests).
long HeapLiveBlocks();
// A failure point for an allocation of the platform's own that a program
// must see fail as the device's would (the blocks of a library being
// loaded): true when the switch makes this one fail. It counts as an
// allocation of the local heap.
bool HeapAllocationFails();
// Allocations made to fail so far (a test asks whether its failure happened).
long HeapFailuresGiven();
