// The short-lived cache of folder-listing statuses.
#include "files/status_cache.h"

#include <unordered_map>
#include <mutex>

#include "files/names.h"
#include "kernel/device_root.h"
#include "kernel/idle_release.h"

namespace {

constexpr int64_t kTrustNs = 1000000000;  // one second
// A scan needs a folder's statuses only from its first pass to its second:
// a bigger table costs memory and cache misses (a 100,000-entry scan held
// 25 MB more at its peak, and ran a tenth slower).
constexpr size_t kMaxEntries = 8192;

struct Entry {
    RecentStatus recent;
    int64_t readAt;
};

std::mutex g_lock;
std::unordered_map<std::string, Entry>& Entries() {
    static std::unordered_map<std::string, Entry> entries;
    return entries;
}

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);  // a tick of a few ms is nothing to a second
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void ForgetAll() {
    std::lock_guard<std::mutex> hold(g_lock);
    Entries().clear();
}

bool ReleaseAll() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (Entries().empty()) return false;
    std::unordered_map<std::string, Entry>().swap(Entries());  // the buckets too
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
    if (Entries().size() >= kMaxEntries) Entries().clear();
    Entries()[relative] = Entry{recent, NowNs()};
}

bool FindRecentStatus(const std::string& relative, RecentStatus* recent) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = Entries().find(relative);
    if (it == Entries().end()) return false;
    if (NowNs() - it->second.readAt > kTrustNs) {
        Entries().erase(it);
        return false;
    }
    *recent = it->second.recent;
    return true;
}

void ForgetStatus(const std::string& relative) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto& entries = Entries();
    entries.erase(relative);
    entries.erase(ParentOf(relative));
}

void ForgetStatusTree(const std::string& relative) {
    ForgetStatus(relative);
    std::lock_guard<std::mutex> hold(g_lock);
    std::string below = relative + "/";
    for (auto it = Entries().begin(); it != Entries().end();) {
        if (it->first.compare(0, below.size(), below) == 0) it = Entries().erase(it);
        else ++it;
    }
}
