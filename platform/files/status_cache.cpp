// The short-lived cache of folder-listing statuses: a table of slots found
// by the path's hash and the slots after it. A slot keeps its path buffer
// when it is reused, so a scan that remembers and looks up every entry
// allocates nothing once the table has been filled.
#include "files/status_cache.h"

#include <functional>
#include <mutex>
#include <vector>

#include "files/names.h"
#include "kernel/device_root.h"
#include "kernel/idle_release.h"

namespace {

constexpr int64_t kTrustNs = 1000000000;  // one second
// A scan needs a folder's statuses only from its first pass to its second:
// a bigger table costs memory and cache misses. When this many slots are
// taken the table starts afresh, so a search always meets a free slot soon.
constexpr size_t kSlots = 512;  // a power of two
constexpr size_t kMostTaken = kSlots * 3 / 4;

struct Slot {
    std::string relative;
    RecentStatus recent;
    int64_t readAt;
    size_t hash;
    bool taken;  // holds a path (once taken, a slot stays so until the table starts afresh)
    bool valid;  // and its status may be used; a dropped entry keeps the slot so searches go on past it
};

std::mutex g_lock;
std::vector<Slot> g_slots;
size_t g_taken = 0;

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);  // a tick of a few ms is nothing to a second
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

size_t HashOf(const std::string& relative) { return std::hash<std::string>()(relative); }

// The slot that holds `relative`, or null.
Slot* Find(const std::string& relative, size_t hash) {
    if (g_slots.empty()) return nullptr;
    for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        Slot& slot = g_slots[i];
        if (!slot.taken) return nullptr;
        if (slot.hash == hash && slot.relative == relative) return &slot;
    }
}

void StartAfresh() {
    for (Slot& slot : g_slots) slot.taken = slot.valid = false;
    g_taken = 0;
}

void Drop(const std::string& relative) {
    if (Slot* slot = Find(relative, HashOf(relative))) slot->valid = false;
}

void ForgetAll() {
    std::lock_guard<std::mutex> hold(g_lock);
    StartAfresh();
}

bool ReleaseAll() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_slots.empty()) return false;
    std::vector<Slot>().swap(g_slots);
    g_taken = 0;
    return true;
}

}  // namespace

void RememberStatus(const std::string& relative, const RecentStatus& recent) {
    std::lock_guard<std::mutex> hold(g_lock);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterDeviceResetHook(ForgetAll);
        RegisterIdleRelease(ReleaseAll);
    }
    if (g_slots.empty()) g_slots.resize(kSlots);
    size_t hash = HashOf(relative);
    Slot* slot = Find(relative, hash);
    if (!slot) {
        if (g_taken >= kMostTaken) StartAfresh();
        size_t i = hash & (kSlots - 1);
        while (g_slots[i].taken) i = (i + 1) & (kSlots - 1);
        slot = &g_slots[i];
        slot->taken = true;
        slot->hash = hash;
        slot->relative.assign(relative);
        ++g_taken;
    }
    slot->recent = recent;
    slot->readAt = NowNs();
    slot->valid = true;
}

bool FindRecentStatus(const std::string& relative, RecentStatus* recent) {
    std::lock_guard<std::mutex> hold(g_lock);
    Slot* slot = Find(relative, HashOf(relative));
    if (!slot || !slot->valid) return false;
    if (NowNs() - slot->readAt > kTrustNs) {
        slot->valid = false;
        return false;
    }
    *recent = slot->recent;
    return true;
}

void ForgetStatus(const std::string& relative) {
    std::lock_guard<std::mutex> hold(g_lock);
    Drop(relative);
    Drop(ParentOf(relative));
}

void ForgetStatusTree(const std::string& relative) {
    ForgetStatus(relative);
    std::lock_guard<std::mutex> hold(g_lock);
    std::string below = relative + "/";
    for (Slot& slot : g_slots) {
        if (slot.taken && slot.relative.compare(0, below.size(), below) == 0) slot.valid = false;
    }
}
