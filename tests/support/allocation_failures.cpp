// The failure switch of tests, passed on to the platform's local heap.
#include "allocation_failures.h"

#include <gtest/gtest.h>

#include "kernel/heap.h"

namespace {
long g_failedBefore = 0;  // failures the heap had given when this run began
}

void FailAllocations(long after, long count) { HeapFailAfter(after, count); }
void StopFailingAllocations() { HeapFailNever(); }
long LiveAllocations() { return HeapLiveBlocks(); }

bool AnAllocationFailed() { return HeapFailuresGiven() > g_failedBefore; }

long FailEachAllocationInTurn(const std::function<void()>& attempt, long limit) {
    for (long n = 0; n < limit; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        g_failedBefore = HeapFailuresGiven();
        HeapFailAfter(n, 1);
        attempt();
        bool failed = AnAllocationFailed();
        HeapFailNever();
        if (!failed) return n + 1;
    }
    ADD_FAILURE() << "the call still met a failed allocation after " << limit << " runs";
    return limit;
}
