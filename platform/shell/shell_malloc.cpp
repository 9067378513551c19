// SHGetMalloc: the shell's allocator, one object for the process whose
// blocks carry their size so that GetSize and DidAlloc can answer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "device/shell.h"
#include "kernel/entry_guard.h"

namespace {

struct Block {
    uint64_t magic;
    size_t size;
};
constexpr uint64_t kMagic = 0x53484D414C4C4F43ull;  // "SHMALLOC"
constexpr size_t kLargest = SIZE_MAX - sizeof(Block);

Block* HeaderOf(void* block) { return block ? static_cast<Block*>(block) - 1 : nullptr; }

class ShellMalloc final : public IMalloc {
public:
    HRESULT QueryInterface(const void*, void** object) override {
        if (object) *object = this;
        return S_OK;
    }
    ULONG AddRef() override { return 1; }  // static storage: never freed
    ULONG Release() override { return 1; }
    void* Alloc(size_t bytes) override {
        if (bytes > kLargest) return nullptr;  // the header would wrap the size round
        auto* header = static_cast<Block*>(malloc(sizeof(Block) + bytes));
        if (!header) return nullptr;
        *header = Block{kMagic, bytes};
        return header + 1;
    }
    void* Realloc(void* block, size_t bytes) override {
        if (!block) return Alloc(bytes);
        if (bytes == 0) {
            Free(block);
            return nullptr;
        }
        if (!DidAlloc(block) || bytes > kLargest) return nullptr;
        auto* header = static_cast<Block*>(realloc(HeaderOf(block), sizeof(Block) + bytes));
        if (!header) return nullptr;
        header->size = bytes;
        return header + 1;
    }
    void Free(void* block) override {
        if (!DidAlloc(block)) return;
        Block* header = HeaderOf(block);
        header->magic = 0;
        free(header);
    }
    size_t GetSize(void* block) override { return DidAlloc(block) ? HeaderOf(block)->size : size_t(-1); }
    int DidAlloc(void* block) override { return block && HeaderOf(block)->magic == kMagic; }
    void HeapMinimize() override {}
};

ShellMalloc g_malloc;

}  // namespace

extern "C" HRESULT SHGetMalloc(LPMALLOC* allocator) {
    return GuardEntry(E_OUTOFMEMORY, [&]() -> HRESULT {
        if (!allocator) return E_INVALIDARG;
        *allocator = &g_malloc;
        return S_OK;
    });
}
