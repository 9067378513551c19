// The C++ heap of this test program, with a switch that makes the n-th
// allocation from now on fail (std::bad_alloc), as when memory runs out.
// Every form of operator new and delete is replaced, so that each pair
// matches under AddressSanitizer.
#include "failing_heap.h"

#include <stdlib.h>

#include <new>

namespace {

long g_allocationsLeft = -1;  // -1: none fails
long g_failuresLeft = 0;       // -1: every one from then on
bool g_failed = false;

void* Allocate(size_t size) {
    if (g_allocationsLeft == 0 && g_failuresLeft != 0) {
        g_failed = true;
        if (g_failuresLeft > 0) --g_failuresLeft;
        return nullptr;
    }
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    return malloc(size ? size : 1);
}

void* AllocateOrThrow(size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void FailAllocationsAfter(long after, long count) {
    g_allocationsLeft = after;
    g_failuresLeft = count;
    g_failed = false;
}
void StopFailingAllocations() {
    g_allocationsLeft = -1;
    g_failuresLeft = 0;
}
bool AllocationFailed() { return g_failed; }

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
