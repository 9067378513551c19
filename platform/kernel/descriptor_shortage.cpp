// The process's memory of running out of descriptors (see descriptor_shortage.h).
#include "kernel/descriptor_shortage.h"

#include <errno.h>

#include <atomic>

namespace {
std::atomic<bool> g_ranShort{false};
}  // namespace

bool NoteIfDescriptorShortage(int error) {
    if (error != EMFILE && error != ENFILE) return false;
    g_ranShort.store(true, std::memory_order_relaxed);
    return true;
}

bool DescriptorsRanShort() { return g_ranShort.load(std::memory_order_relaxed); }
