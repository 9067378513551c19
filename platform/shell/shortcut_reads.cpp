// The shell's reads of shortcut files and the short memory of their texts.
#include "shell/shortcut_reads.h"

#include <atomic>
#include <mutex>

#include "device/kernel.h"
#include "files/paths.h"
#include "files/small_read.h"
#include "files/status_cache.h"
#include "kernel/device_root.h"
#include "kernel/per_thread.h"
#include "shell/shortcut_format.h"

namespace {

constexpr DWORD kKeepMs = 1000;
// The question about a text follows its read at once, so a few of the
// latest reads are all there is to keep; their buffers are reused.
constexpr size_t kKeptReads = 32;

struct ReadText {
    std::u16string path;
    std::u16string text;
    struct stat status;
    DWORD readAt;  // GetTickCount
};

// Each thread keeps its own latest reads: the question follows the read on
// the same thread, and threads that scan at once never wait for one
// another. A device reset empties them all (each sees the count move).
struct ReadRing {
    ReadText reads[kKeptReads];
    size_t next = 0;
    unsigned resets = 0;
};

std::atomic<unsigned> g_resets{0};
PerThread<ReadRing> t_ring;

ReadRing& OwnRing() {
    ReadRing& ring = t_ring.Get();
    unsigned resets = g_resets.load();
    if (ring.resets != resets) {
        for (ReadText& read : ring.reads) read.path.clear();
        ring.resets = resets;
    }
    return ring;
}

void ForgetTexts() { ++g_resets; }

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
           SameTime(a.st_ctim, b.st_ctim);
}

void Remember(const WCHAR* path, const struct stat& status, const std::u16string& text) {
    static std::once_flag hooked;
    std::call_once(hooked, [] { RegisterDeviceResetHook(ForgetTexts); });
    ReadRing& ring = OwnRing();
    ReadText& read = ring.reads[ring.next++ % kKeptReads];
    read.path.assign(path);
    read.text.assign(text);
    read.status = status;
    read.readAt = GetTickCount();
}

// The shortcut as a folder listing of the last second read it, when it did.
bool ReadByListing(const WCHAR* path, std::string* content, struct stat* status) {
    std::string relative;
    RecentStatus recent;
    if (!SpeltRelativePath(path, &relative) || !FindRecentContent(relative, &recent, content)) return false;
    *status = recent.status;
    SetLastError(0);  // as a read of the file leaves it
    return true;
}

}  // namespace

bool ReadShortcutText(const WCHAR* path, std::u16string* text) {
    std::string content;
    struct stat st;
    // A shortcut is a small text; anything large is not one.
    if (!ReadByListing(path, &content, &st) && !ReadSmallDeviceFile(path, 4096, &content, &st)) return false;
    if (!ParseShortcut(content, text)) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    Remember(path, st, *text);
    return true;
}

bool FindRecentShortcutText(const std::u16string& path, const struct stat& status, std::u16string* text) {
    ReadRing& ring = OwnRing();
    // The latest read first: an older one of the same path is an older version.
    for (size_t i = 1; i <= kKeptReads; ++i) {
        const ReadText& read = ring.reads[(ring.next - i) % kKeptReads];
        if (read.path != path) continue;
        if (GetTickCount() - read.readAt >= kKeepMs || !SameVersion(read.status, status)) return false;
        *text = read.text;
        return true;
    }
    return false;
}
