// The hooks run before the message loop sleeps (kernel/idle_release.h).
#include "kernel/idle_release.h"

#include "kernel/library_pages.h"
#include "kernel/stack_pages.h"

#include <malloc.h>

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
// The tick the loop should wake at for the hooks (under g_lock).
bool g_due = false;
DWORD g_dueAt = 0;
// The start-up's threads may still map and allocate after the first sleep:
// one more release a second later takes what they leave.
constexpr DWORD kStartUpSettleMs = 1000;
bool g_settling = false;  // that release is still to come (under g_lock)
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

void WakeForIdleRelease(DWORD tick) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_due || int32_t(tick - g_dueAt) < 0) g_dueAt = tick;
    g_due = true;
}

int IdleReleaseDueIn() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_due) return -1;
    const int32_t left = int32_t(g_dueAt - GetTickCount());
    return left > 0 ? int(left) : 0;
}

void ReleaseIdleMemory() {
    // The first sleep ends the start-up: what it alone ran and read goes.
    ReleaseStartUpPages();
    static std::atomic<bool> slept{false};
    const bool first = !slept.exchange(true);
    std::vector<bool (*)()> hooks;
    bool settled = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        hooks = Hooks();
        // A hook that still keeps something asks again while it runs.
        if (g_due && int32_t(GetTickCount() - g_dueAt) >= 0) {
            g_due = false;
            settled = g_settling;
            g_settling = false;
        }
        if (first) {
            const DWORD settle = GetTickCount() + kStartUpSettleMs;
            if (!g_due || int32_t(settle - g_dueAt) < 0) g_dueAt = settle;
            g_due = g_settling = true;
        }
    }
    // The start-up's threads have mostly ended by the first sleep, and all by
    // the settling one; what they freed (their short memories, their share
    // of the heap) goes back then.
    bool released = first || settled;
    for (auto hook : hooks) released |= hook();
    // The freed entries lie between live blocks of the heap: only a trim
    // hands their pages back.
    if (released) malloc_trim(0);
    // The start-up's deepest calls (the scan, the first paint) ran on this
    // stack, and the hooks and the trim just now: a resident program need
    // not keep what they touched.
    if (first) ReleaseStackBelowCaller();
}
