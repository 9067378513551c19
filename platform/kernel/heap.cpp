// The local heap: zero-initialised blocks that remember their size, with a
// failure switch for tests. Any thread may allocate and free: the count of
// live blocks is atomic, and the failure switch, once set, is worked under
// a lock (unset, it costs one atomic read).
#include "kernel/heap.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "device/kernel.h"

namespace {
std::mutex g_switchLock;
std::atomic<long> g_failAfter{-1};  // -1: never fail
long g_failCount = 0;
std::atomic<long> g_live{0};
long g_failuresGiven = 0;

struct BlockHeader {
    size_t size;
    size_t magic;
};
constexpr size_t kMagic = 0x4C4F43414C484541ull;  // "LOCALHEA"

bool ShouldFail() {
    if (g_failAfter.load(std::memory_order_relaxed) < 0) return false;
    std::lock_guard<std::mutex> hold(g_switchLock);
    if (g_failAfter < 0) return false;
    if (g_failAfter > 0) {
        --g_failAfter;
        return false;
    }
    if (g_failCount == 0) {
        g_failAfter = -1;
        return false;
    }
    if (g_failCount > 0) --g_failCount;
    ++g_failuresGiven;
    return true;
}
}  // namespace

void HeapFailAfter(long after, long count) {
    std::lock_guard<std::mutex> hold(g_switchLock);
    g_failCount = count;
    g_failAfter = after;
}
void HeapFailNever() { g_failAfter = -1; }
long HeapLiveBlocks() { return g_live; }
long HeapFailuresGiven() {
    std::lock_guard<std::mutex> hold(g_switchLock);
    return g_failuresGiven;
}
bool HeapAllocationFails() { return ShouldFail(); }

extern "C" {

HLOCAL LocalAlloc(UINT flags, size_t bytes) {
    if (ShouldFail()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + (bytes ? bytes : 1)));
    if (!header) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    header->size = bytes;
    header->magic = kMagic;
    void* block = header + 1;
    if (flags & LMEM_ZEROINIT) memset(block, 0, bytes);
    ++g_live;
    return block;
}

HLOCAL LocalFree(HLOCAL block) {
    if (!block) return nullptr;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (header->magic != kMagic) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    header->magic = 0;
    free(header);
    --g_live;
    return nullptr;
}

size_t LocalSize(HLOCAL block) {
    if (!block) return 0;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    return header->magic == kMagic ? header->size : 0;
}

}  // extern "C"
