// FindFirstFileW / FindNextFileW / FindClose. The whole folder is read when
// the search starts and handed out in creation order (birth time where the
// host keeps it, then change time, then inode number), so the order is
// stable and follows the order in which files were made, as a person
// expects of the device.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "device/kernel.h"
#include "files/attributes.h"
#include "files/host_names.h"
#include "files/paths.h"
#include "files/status_cache.h"
#include "kernel/descriptor_shortage.h"
#include "kernel/entry_guard.h"
#include "kernel/handles.h"
#include "kernel/idle_release.h"
#include "kernel/per_thread.h"
#include "kernel/text.h"

namespace {

// What the search hands out of one entry; its WIN32_FIND_DATAW is made as
// it is handed out, so that a large folder costs what its names take and
// little more.
struct FoundEntry {
    int64_t bornSec, bornNsec;
    timespec changed;
    uint64_t inode;
    uint64_t size;
    FILETIME created, accessed, written;
    DWORD attributes;
    uint32_t name;  // where its device name starts in Listing::names
};

struct Listing {
    std::vector<FoundEntry> entries;
    std::u16string names;         // each entry's device name with its terminator
    std::vector<uint32_t> order;  // indexes into entries, in creation order

    const char16_t* NameOf(const FoundEntry& entry) const { return names.data() + entry.name; }
    void Hand(size_t i, WIN32_FIND_DATAW* data) const {
        const FoundEntry& entry = entries[order[i]];
        *data = WIN32_FIND_DATAW{};
        data->dwFileAttributes = entry.attributes;
        data->ftCreationTime = entry.created;
        data->ftLastAccessTime = entry.accessed;
        data->ftLastWriteTime = entry.written;
        data->nFileSizeHigh = DWORD(entry.size >> 32);
        data->nFileSizeLow = DWORD(entry.size);
        data->dwOID = DWORD(entry.inode);
        const char16_t* name = NameOf(entry);
        size_t length = std::char_traits<char16_t>::length(name);  // below MAX_PATH
        std::copy(name, name + length + 1, data->cFileName);
    }
};

// A descriptor closed when the listing ends, however it ends.
struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { close(fd); }
};

// A folder entry as the folder's read gave it.
struct RawEntry {
    uint64_t inode;
    uint32_t name;  // where its host name starts in the names
    unsigned char type;
};

// Past this many entries (more than a menu's scan takes from one folder) a
// folder is not described whole before its first entry is handed out: its
// entries go in the order of their inode numbers (which follows the order
// they were made in on the usual file systems), each described as it is
// handed out. A search of a huge folder that stops early (at a menu's
// budget) then costs what it took, and its memory is what the names take.
// ORBILO_FILES_DESCRIBED_AT_ONCE sets another bound (tests).
size_t MostDescribedAtOnce() {
    const char* text = getenv("ORBILO_FILES_DESCRIBED_AT_ONCE");
    long value = text ? atol(text) : 0;
    return value > 0 ? size_t(value) : size_t(1) << 18;
}

struct LazyFolder {
    explicit LazyFolder(int dirFd) : fd(dirFd) {}
    ~LazyFolder() { close(fd); }
    int fd;
    std::string folder;  // below fs/
    std::vector<RawEntry> raw;
    std::string names;
    size_t next = 0;
    Listing one;  // the entry being handed out
    std::string relative, content;
};

struct FindObject : KernelObject {
    FindObject() : KernelObject(kKindFind) {}
    std::shared_ptr<const Listing> listing;
    size_t next = 0;
    std::unique_ptr<LazyFolder> lazy;  // instead of the listing
};

// The latest whole listing of a folder made on this thread. A scan lists
// each folder twice, one pass right after the other: the second listing is
// the first again while the folder is provably the same and unchanged (its
// inode and times, and this process has changed no file), for as long as
// the statuses in it may be trusted.
struct KeptListing {
    std::string relative;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    int64_t madeAtNs = 0;
    uint64_t changes = 0;
    std::shared_ptr<const Listing> listing;
};
PerThread<KeptListing> t_kept;

constexpr int64_t kKeepListingNs = 1000000000;  // as long as its statuses are trusted
// Folder times come from a coarse clock: a folder changed less than this
// before its listing could change again without its times moving.
constexpr int64_t kTimeGrainNs = 20000000;

int64_t MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t NsOf(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }
int64_t NsOf(const statx_timestamp& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool ReleaseKeptListing() {
    KeptListing& kept = t_kept.Get();
    if (!kept.listing) return false;
    kept.listing.reset();
    return true;
}

// The kept listing of the folder at `relative` when it still holds.
std::shared_ptr<const Listing> KeptListingOf(const std::string& relative) {
    KeptListing& kept = t_kept.Get();
    if (!kept.listing || kept.relative != relative) return nullptr;
    if (MonotonicNs() - kept.madeAtNs > kKeepListingNs || kept.changes != StatusChanges()) {
        kept.listing.reset();
        return nullptr;
    }
    struct statx now;
    if (!StatxBelowDeviceRoot(relative, &now) || makedev(now.stx_dev_major, now.stx_dev_minor) != kept.device ||
        now.stx_ino != kept.inode || NsOf(now.stx_mtime) != NsOf(kept.modified) ||
        NsOf(now.stx_ctime) != NsOf(kept.changed)) {
        kept.listing.reset();
        return nullptr;
    }
    return kept.listing;
}

// Keeps a listing just made from `fd`, begun at `begunAt` (the host's
// clock), when the folder's times are old enough to show any later change.
void KeepListing(int fd, const std::string& relative, const timespec& begunAt,
                 const std::shared_ptr<const Listing>& listing) {
    static bool hooked = [] {
        RegisterIdleRelease(ReleaseKeptListing);
        return true;
    }();
    (void)hooked;
    KeptListing& kept = t_kept.Get();
    kept.listing.reset();
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    int64_t settled = NsOf(begunAt) - kTimeGrainNs;
    if (NsOf(st.st_mtim) >= settled || NsOf(st.st_ctim) >= settled) return;
    kept.relative = relative;
    kept.device = st.st_dev;
    kept.inode = st.st_ino;
    kept.modified = st.st_mtim;
    kept.changed = st.st_ctim;
    kept.madeAtNs = MonotonicNs();
    kept.changes = StatusChanges();
    kept.listing = listing;
}

// A link to the folder being listed or to a folder above it would make the
// device's tree endless (a scan of every folder below would never end), so
// such a link is not listed. `relative` is the link's own path below fs/.
bool LeadsToAnAncestor(const std::string& relative, const struct stat& target) {
    if (!S_ISDIR(target.st_mode)) return false;
    std::string folder = relative;
    for (;;) {
        size_t cut = folder.rfind('/');
        folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
        int fd = OpenBelowDeviceRoot(folder, O_PATH);
        struct stat st;
        bool same = fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
        if (fd >= 0) close(fd);
        if (same) return true;
        if (folder.empty()) return false;
    }
}

// The largest shortcut file the shell reads (shell/shortcut_reads.cpp).
constexpr uint64_t kMostShortcutBytes = 4096;

bool IsShortcutName(const char* name) {
    size_t n = strlen(name);
    return n > 4 && strcasecmp(name + n - 4, ".lnk") == 0;
}

void StatusFromStatx(const struct statx& sx, RecentStatus* out) {
    struct stat& st = out->status;
    st = {};
    st.st_mode = sx.stx_mode;
    st.st_ino = sx.stx_ino;
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_size = off_t(sx.stx_size);
    st.st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
    st.st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
    st.st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    bool hasBirth = sx.stx_mask & STATX_BTIME;
    out->born = hasBirth ? timespec{time_t(sx.stx_btime.tv_sec), long(sx.stx_btime.tv_nsec)} : st.st_ctim;
}

// A shortcut is read by the shell right after its folder is listed (for
// its target, then its icon). Opened here through the listing's own
// descriptor, without following a link and without waiting, it gives its
// status and its text with one open: the text is kept with the status when
// the file is plain, small, read whole, and was last changed long enough
// before `settled` that a change after the listing moves its times. False
// when it cannot be opened (the caller then takes the status by name).
bool ReadShortcutAndStatus(int dirFd, const char* name, int64_t settled, RecentStatus* out, std::string* content,
                           bool* kept) {
    int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const ClosedAtEnd open{fd};
    struct statx sx;
    bool ok = statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
    *kept = false;
    if (ok && S_ISREG(sx.stx_mode) && sx.stx_size <= kMostShortcutBytes && NsOf(sx.stx_ctime) < settled &&
        NsOf(sx.stx_mtime) < settled) {
        // One byte more than the status promised: a read that gives just
        // what it promised has met the end.
        content->resize(size_t(sx.stx_size) + 1);
        ssize_t n = read(fd, content->data(), content->size());
        *kept = n == ssize_t(sx.stx_size);
        content->resize(*kept ? size_t(n) : 0);
    }
    if (ok) StatusFromStatx(sx, out);
    return ok;
}

// The entry's status: from a listing of the last second when the entry is
// still the same file (its inode), else from the host.
bool ReadStatus(int dirFd, const std::string& relative, const char* name, ino_t inode, unsigned char type,
                int64_t settled, bool alone, RecentStatus* out, std::string* content) {
    // An inode number can be reused at once, so the kind of file must agree too.
    if (FindRecentStatus(relative, out) && out->status.st_ino == inode &&
        (type == DT_UNKNOWN || mode_t(DTTOIF(type)) == (out->status.st_mode & S_IFMT)))
        return true;
    bool kept = false;
    if (type == DT_REG && IsShortcutName(name) && ReadShortcutAndStatus(dirFd, name, settled, out, content, &kept)) {
        RememberStatus(relative, *out, kept ? content : nullptr);
        return true;
    }
    struct statx sx;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    if (S_ISLNK(sx.stx_mode)) {
        // Listed only when it leads to something inside the device, and not
        // back up the way to it.
        struct stat& st = out->status;
        st = {};
        int fd = OpenBelowDeviceRoot(relative, O_PATH);
        if (fd < 0) return false;
        bool ok = fstat(fd, &st) == 0;
        close(fd);
        if (!ok || LeadsToAnAncestor(relative, st)) return false;
        out->born = st.st_ctim;
        return true;  // the link's inode is not the listing's: never reused
    }
    StatusFromStatx(sx, out);
    if (alone) RememberLoneStatus(relative, *out);
    else RememberStatus(relative, *out);
    return true;
}

// `relative` is the caller's buffer for the entry's path below fs/, reused
// from entry to entry. Adds the entry to `listing` when it is listed.
// `alone`: the status is remembered only until the next (an entry of a
// huge folder, handed out one by one).
bool ReadEntry(int dirFd, const std::string& folder, const char* name, ino_t inode, unsigned char type,
               int64_t settled, bool alone, std::string* relative, std::string* content, Listing* listing) {
    std::u16string deviceName = DeviceNameFromHost(name);
    if (deviceName.size() >= MAX_PATH) return false;
    relative->assign(folder);
    if (!folder.empty()) relative->push_back('/');
    relative->append(name);
    RecentStatus recent;
    if (!ReadStatus(dirFd, *relative, name, inode, type, settled, alone, &recent, content)) return false;
    const struct stat& st = recent.status;
    FoundEntry& out = listing->entries.emplace_back();
    out.bornSec = recent.born.tv_sec;
    out.bornNsec = recent.born.tv_nsec;
    out.changed = st.st_ctim;
    out.inode = st.st_ino;
    out.size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    out.created = FileTimeFrom(recent.born);
    out.accessed = FileTimeFrom(st.st_atim);
    out.written = FileTimeFrom(st.st_mtim);
    out.attributes = AttributesFromStat(st, name);
    out.name = uint32_t(listing->names.size());
    listing->names.append(deviceName);
    listing->names.push_back(0);
    return true;
}

// Lists the folder at `folderPath` (ending in a separator) anew: the
// entries that match the folded pattern, in creation order.
// Lists the folder at `folderPath` (ending in a separator) anew: the
// entries that match the folded pattern, in creation order, or for a huge
// folder the entries still to be described (*lazy).
DWORD ListFolder(const std::u16string& folderPath, const std::u16string& foldedPattern, bool everything,
                 std::shared_ptr<const Listing>* out, std::unique_ptr<LazyFolder>* lazy) {
    timespec begunAt;
    clock_gettime(CLOCK_REALTIME, &begunAt);
    // Most folders come spelt as the host spells them: opening one is all
    // the proof needed; else the long way, without regard to case.
    DeviceLocation folder;
    int fd = OpenDevicePathAsSpelt(folderPath.c_str(), O_RDONLY | O_DIRECTORY, &folder.relative);
    if (fd < 0) {
        if (DWORD error = LocateDevicePath(folderPath.c_str(), &folder)) return error;
        fd = folder.exists ? OpenBelowDeviceRoot(folder.relative, O_RDONLY | O_DIRECTORY) : -1;
        if (fd < 0 && !folder.exists) errno = ENOENT;
    }
    if (fd < 0) return NoteIfDescriptorShortage(errno) ? ERROR_TOO_MANY_OPEN_FILES : ERROR_PATH_NOT_FOUND;
    auto raw = std::make_unique<LazyFolder>(fd);  // owns the descriptor from here on
    alignas(8) char buffer[32768];
    long got;
    while ((got = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < got;) {
            auto* entry = reinterpret_cast<dirent64*>(buffer + at);
            at += entry->d_reclen;
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (!everything && !MatchesPattern(FoldDeviceName(DeviceNameFromHost(name)), foldedPattern)) continue;
            raw->raw.push_back(RawEntry{entry->d_ino, uint32_t(raw->names.size()), entry->d_type});
            raw->names.append(name);
            raw->names.push_back(0);
        }
    }
    if (raw->raw.size() > MostDescribedAtOnce()) {
        std::sort(raw->raw.begin(), raw->raw.end(),
                  [](const RawEntry& a, const RawEntry& b) { return a.inode < b.inode; });
        raw->folder = std::move(folder.relative);
        *lazy = std::move(raw);
        return 0;
    }
    auto listing = std::make_shared<Listing>();
    std::vector<FoundEntry>& entries = listing->entries;
    entries.reserve(raw->raw.size());
    std::string relative;  // of each entry in turn, in one buffer
    std::string content;   // of each shortcut in turn
    int64_t settled = NsOf(begunAt) - kTimeGrainNs;
    BeginStatusListing();
    ReserveStatusRoom(raw->raw.size());
    for (const RawEntry& entry : raw->raw) {
        errno = 0;
        // An entry left out for want of a descriptor would make a listing
        // that looks whole and is not.
        if (!ReadEntry(fd, folder.relative, raw->names.data() + entry.name, entry.inode, entry.type, settled, false,
                       &relative, &content, listing.get()) &&
            NoteIfDescriptorShortage(errno)) {
            EndStatusListing();
            return ERROR_TOO_MANY_OPEN_FILES;
        }
    }
    // Their indexes are sorted: an index is a quarter of an entry's size.
    listing->order.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) listing->order[i] = uint32_t(i);
    const Listing& sorted = *listing;
    std::sort(listing->order.begin(), listing->order.end(), [&entries, &sorted](uint32_t left, uint32_t right) {
        const FoundEntry& a = entries[left];
        const FoundEntry& b = entries[right];
        if (a.bornSec != b.bornSec) return a.bornSec < b.bornSec;
        if (a.bornNsec != b.bornNsec) return a.bornNsec < b.bornNsec;
        // Birth times are coarse: within one tick, the finer change time
        // of a file just written still tells which came first.
        if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec < b.changed.tv_sec;
        if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec < b.changed.tv_nsec;
        if (a.inode != b.inode) return a.inode < b.inode;
        return std::u16string_view(sorted.NameOf(a)) < std::u16string_view(sorted.NameOf(b));
    });
    EndStatusListing();
    if (everything) KeepListing(fd, folder.relative, begunAt, listing);
    *out = std::move(listing);
    return 0;
}

// The next entry of a huge folder that can be described; false at its end,
// or with *shortOfDescriptors when an entry could not be described for want
// of a descriptor.
bool HandNextLazy(LazyFolder& lazy, WIN32_FIND_DATAW* data, bool* shortOfDescriptors) {
    *shortOfDescriptors = false;
    while (lazy.next < lazy.raw.size()) {
        const RawEntry& entry = lazy.raw[lazy.next++];
        lazy.one.entries.clear();
        lazy.one.names.clear();
        // Described by name alone: its text is not read ahead.
        errno = 0;
        if (!ReadEntry(lazy.fd, lazy.folder, lazy.names.data() + entry.name, entry.inode, DT_UNKNOWN, 0, true,
                       &lazy.relative, &lazy.content, &lazy.one)) {
            if ((*shortOfDescriptors = NoteIfDescriptorShortage(errno))) return false;
            continue;
        }
        lazy.one.order.assign(1, 0);
        lazy.one.Hand(0, data);
        return true;
    }
    return false;
}

}  // namespace

extern "C" HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    return GuardEntry(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        if (!pattern || !data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        std::u16string text(pattern);
        size_t cut = text.find_last_of(u"\\/");
        std::u16string folderPath = cut == std::u16string::npos ? u"\\" : text.substr(0, cut + 1);
        std::u16string leaf = cut == std::u16string::npos ? text : text.substr(cut + 1);
        if (leaf.empty() || leaf == u"." || leaf == u"..") {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        std::u16string foldedPattern = FoldDeviceName(leaf);
        bool everything = foldedPattern == u"*" || foldedPattern == u"*.*";
        std::shared_ptr<const Listing> listing;
        std::unique_ptr<LazyFolder> lazy;
        std::string spelt;
        if (everything && SpeltRelativePath(folderPath.c_str(), &spelt)) listing = KeptListingOf(spelt);
        if (!listing) {
            DWORD error = ListFolder(folderPath, foldedPattern, everything, &listing, &lazy);
            if (error) {
                SetLastError(error);
                return INVALID_HANDLE_VALUE;
            }
        }
        if (lazy) {
            bool shortOfDescriptors;
            if (!HandNextLazy(*lazy, data, &shortOfDescriptors)) {
                SetLastError(shortOfDescriptors ? ERROR_TOO_MANY_OPEN_FILES : ERROR_FILE_NOT_FOUND);
                return INVALID_HANDLE_VALUE;
            }
            auto search = std::make_unique<FindObject>();
            search->lazy = std::move(lazy);
            return RegisterKernelObject(search.release());
        }
        if (listing->entries.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        auto search = std::make_unique<FindObject>();
        search->listing = std::move(listing);
        search->listing->Hand(0, data);
        search->next = 1;
        return RegisterKernelObject(search.release());
    });
}

extern "C" BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        auto* search = static_cast<FindObject*>(HandleObject(find, kKindFind));
        if (!search || !data) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (search->lazy) {
            bool shortOfDescriptors;
            if (HandNextLazy(*search->lazy, data, &shortOfDescriptors)) return TRUE;
            SetLastError(shortOfDescriptors ? ERROR_TOO_MANY_OPEN_FILES : ERROR_NO_MORE_FILES);
            return FALSE;
        }
        const Listing& listing = *search->listing;
        if (search->next >= listing.entries.size()) {
            SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
        listing.Hand(search->next++, data);
        return TRUE;
    });
}

extern "C" BOOL FindClose(HANDLE find) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!HandleObject(find, kKindFind)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return CloseHandle(find);
    });
}
