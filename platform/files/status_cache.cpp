// The short-lived cache of folder-listing statuses: a table of slots found
// by the path's hash and the slots after it. A slot keeps its path buffer
// when it is reused, so a scan that remembers and looks up every entry
// allocates little once the table has been filled. When it fills up, only
// the latest two listings' statuses are kept, however large: a scan's
// second pass over a folder then finds every status of its first, and the
// table stays the size of the largest folder the thread lists.
#include "files/status_cache.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "files/names.h"
#include "kernel/device_root.h"
#include "kernel/idle_release.h"
#include "kernel/per_thread.h"

namespace {

constexpr int64_t kTrustNs = 1000000000;  // one second
// Table sizes are powers of two; a table is at most three quarters full, so
// a search always meets a free slot soon.
constexpr size_t kFewestSlots = 64;
size_t MostTaken(size_t slots) { return slots * 3 / 4; }

// What a search looks at first (the hash, whether taken, the path) comes
// first, so that passing a slot costs one cache line.
struct Slot {
    size_t hash;
    bool taken;  // holds a path (once taken, a slot stays so until the table starts afresh)
    bool valid;  // and its status may be used; a dropped entry keeps the slot so searches go on past it
    bool hasContent;
    std::string relative;
    int64_t readAt;
    uint64_t listing;  // Table::listing when it was remembered
    RecentStatus recent;
    std::string content;  // with hasContent: the file as read with that status
};

// Each thread keeps the statuses of its own listings: a scan asks about an
// entry on the thread that listed it, and the threads then never wait for
// one another. A change this process makes drops the entries it touches on
// its own thread and every table of the other threads (they see the count
// of changes move and start afresh).
struct Table {
    std::vector<Slot> slots;
    size_t taken = 0;
    uint64_t changes = 0;  // g_changes when the table was last in step with it
    uint64_t listing = 0;  // the thread's listings so far
    // The latest listing that has ended, and when: its statuses are trusted
    // from its end, so that a folder too large to list within the second
    // still has them all for the pass that follows.
    uint64_t ended = 0;
    int64_t endedAtNs = 0;
    Slot lone{};  // RememberLoneStatus's
};

std::atomic<uint64_t> g_changes{0};
PerThread<Table> t_table;

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);  // a tick of a few ms is nothing to a second
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

size_t HashOf(const std::string& relative) { return std::hash<std::string>()(relative); }

void StartAfresh(Table& table) {
    for (Slot& slot : table.slots) slot.taken = slot.valid = false;
    table.taken = 0;
    table.lone.valid = false;
}

// The calling thread's table, emptied when another thread changed something
// since it was last used.
Table& OwnTable() {
    Table& table = t_table.Get();
    uint64_t changes = g_changes.load();
    if (table.changes != changes) {
        StartAfresh(table);
        table.changes = changes;
    }
    return table;
}

// Tells the other threads' tables that `own` has taken in a change.
void Publish(Table& own) {
    uint64_t seen = own.changes;
    if (g_changes.compare_exchange_strong(seen, seen + 1)) {
        own.changes = seen + 1;
        return;
    }
    // Another change came between: this table cannot tell which entries it
    // touched, so it starts afresh too.
    StartAfresh(own);
    own.changes = g_changes.fetch_add(1) + 1;
}

// The slot that holds `relative`, or null.
Slot* Find(Table& table, const std::string& relative, size_t hash) {
    if (table.slots.empty()) return nullptr;
    size_t mask = table.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = table.slots[i];
        if (!slot.taken) return nullptr;
        if (slot.hash == hash && slot.relative == relative) return &slot;
    }
}

// A free slot for `hash`; the table has one.
Slot& FreeSlot(Table& table, size_t hash) {
    size_t mask = table.slots.size() - 1;
    size_t i = hash & mask;
    while (table.slots[i].taken) i = (i + 1) & mask;
    return table.slots[i];
}

// Keeps the valid statuses of the latest two listings, in a table with room
// for as many again, and for `more` besides.
void MakeRoom(Table& table, size_t more = 0) {
    std::vector<Slot> kept;
    for (Slot& slot : table.slots) {
        if (slot.taken && slot.valid && slot.listing + 1 >= table.listing) kept.push_back(std::move(slot));
    }
    size_t size = table.slots.size();
    while ((kept.size() + more) * 2 > size) size *= 2;
    std::vector<Slot>(size).swap(table.slots);
    table.taken = kept.size();
    for (Slot& slot : kept) FreeSlot(table, slot.hash) = std::move(slot);
}

void Drop(Table& table, const std::string& relative) {
    if (table.lone.valid && table.lone.relative == relative) table.lone.valid = false;
    if (Slot* slot = Find(table, relative, HashOf(relative))) slot->valid = false;
}

void ForgetAll() {
    Table& own = OwnTable();
    StartAfresh(own);
    Publish(own);
}

bool ReleaseAll() {
    Table& own = t_table.Get();
    if (own.slots.empty()) return false;
    std::vector<Slot>().swap(own.slots);
    own.taken = 0;
    return true;
}

void HookOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDeviceResetHook(ForgetAll);
        RegisterIdleRelease(ReleaseAll);
    });
}

}  // namespace

uint64_t StatusChanges() { return g_changes.load(); }

void BeginStatusListing() { ++OwnTable().listing; }

void ReserveStatusRoom(size_t count) {
    Table& table = OwnTable();
    if (table.slots.empty()) table.slots.resize(kFewestSlots);
    if (table.taken + count >= MostTaken(table.slots.size())) MakeRoom(table, count);
}

void EndStatusListing() {
    Table& table = OwnTable();
    table.ended = table.listing;
    table.endedAtNs = NowNs();
}

void RememberStatus(const std::string& relative, const RecentStatus& recent, const std::string* content) {
    HookOnce();
    Table& table = OwnTable();
    if (table.slots.empty()) table.slots.resize(kFewestSlots);
    size_t hash = HashOf(relative);
    Slot* slot = Find(table, relative, hash);
    if (!slot) {
        if (table.taken >= MostTaken(table.slots.size())) MakeRoom(table);
        slot = &FreeSlot(table, hash);
        slot->taken = true;
        slot->hash = hash;
        slot->relative.assign(relative);
        ++table.taken;
    }
    slot->recent = recent;
    slot->readAt = NowNs();
    slot->listing = table.listing;
    slot->valid = true;
    slot->hasContent = false;
    if (content) {
        slot->content.assign(*content);
        slot->hasContent = true;  // only once it is all there
    }
}

namespace {

// The slot of `relative` while its status may be trusted, else null.
Slot* Trusted(const std::string& relative) {
    Table& table = OwnTable();
    Slot* slot = table.lone.valid && table.lone.relative == relative ? &table.lone : nullptr;
    if (!slot) slot = Find(table, relative, HashOf(relative));
    if (!slot || !slot->valid) return nullptr;
    int64_t from = slot->listing == table.ended && table.endedAtNs > slot->readAt ? table.endedAtNs : slot->readAt;
    if (NowNs() - from > kTrustNs) {
        slot->valid = false;
        return nullptr;
    }
    return slot;
}

}  // namespace

bool FindRecentStatus(const std::string& relative, RecentStatus* recent) {
    Slot* slot = Trusted(relative);
    if (!slot) return false;
    *recent = slot->recent;
    return true;
}

bool FindRecentContent(const std::string& relative, RecentStatus* recent, std::string* content) {
    Slot* slot = Trusted(relative);
    if (!slot || !slot->hasContent) return false;
    *recent = slot->recent;
    content->assign(slot->content);
    return true;
}

void RememberLoneStatus(const std::string& relative, const RecentStatus& recent) {
    HookOnce();
    Slot& lone = OwnTable().lone;
    lone.relative.assign(relative);
    lone.recent = recent;
    lone.readAt = NowNs();
    lone.listing = 0;
    lone.hasContent = false;
    lone.valid = lone.taken = true;
}

void ForgetStatus(const std::string& relative) {
    Table& own = OwnTable();
    Drop(own, relative);
    Drop(own, ParentOf(relative));
    Publish(own);
}

void ForgetStatusTree(const std::string& relative) {
    Table& own = OwnTable();
    Drop(own, relative);
    Drop(own, ParentOf(relative));
    std::string below = relative + "/";
    if (own.lone.relative.compare(0, below.size(), below) == 0) own.lone.valid = false;
    for (Slot& slot : own.slots) {
        if (slot.taken && slot.relative.compare(0, below.size(), below) == 0) slot.valid = false;
    }
    Publish(own);
}
