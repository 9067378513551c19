// The hooks run before the message loop sleeps (kernel/idle_release.h).
#include "kernel/idle_release.h"

#include "kernel/library_pages.h"
#include "kernel/stack_pages.h"

#include <malloc.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
// Never destroyed: a start-up thread may still register its hook while the
// program exits.
std::vector<bool (*)()>& Hooks() {
    static auto& hooks = *new std::vector<bool (*)()>;
    return hooks;
}

}  // namespace

void RegisterIdleRelease(bool (*release)()) {
    std::lock_guard<std::mutex> hold(g_lock);
    Hooks().push_back(release);
}

void ReleaseIdleMemory() {
    // The first sleep ends the start-up: what it alone ran and read goes.
    ReleaseStartUpPages();
    std::vector<bool (*)()> hooks;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        hooks = Hooks();
    }
    // The start-up's threads have ended by the first sleep; what they freed
    // (their short memories, their share of the heap) goes back then too.
    static std::atomic<bool> slept{false};
    const bool first = !slept.exchange(true);
    bool released = first;
    for (auto hook : hooks) released |= hook();
    // The freed entries lie between live blocks of the heap: only a trim
    // hands their pages back.
    if (released) malloc_trim(0);
    // The start-up's deepest calls (the scan, the first paint) ran on this
    // stack, and the hooks and the trim just now: a resident program need
    // not keep what they touched.
    if (first) ReleaseStackBelowCaller();
}
