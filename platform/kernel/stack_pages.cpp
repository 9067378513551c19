// Releasing the stack below the running frame (see stack_pages.h).
#include "kernel/stack_pages.h"

#include <pthread.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

// Not inlined, so that its own frame lies below the caller's and the page
// kept stands under that frame.
__attribute__((noinline)) void ReleaseStackBelowCaller() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    int got = pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    if (got != 0) return;
    char here;
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t end = (uintptr_t(&here) & ~(page - 1)) - page;
    // The main thread's stack grows on demand: the part not yet mapped is
    // refused (ENOMEM) while the mapped part is still released.
    if (end > uintptr_t(low)) madvise(low, end - uintptr_t(low), MADV_DONTNEED);
}
