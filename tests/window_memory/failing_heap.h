// A switch on this test program's C++ heap: allocations fail from a chosen one on.
#pragma once

// The next `after` allocations succeed, then `count` fail (-1: every one
// until StopFailingAllocations).
void FailAllocationsAfter(long after, long count);
void StopFailingAllocations();
// Whether an allocation was refused since the switch was set.
bool AllocationFailed();
