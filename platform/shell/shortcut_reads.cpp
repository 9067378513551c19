// The shell's reads of shortcut files and the short memory of their texts.
#include "shell/shortcut_reads.h"

#include <mutex>
#include <unordered_map>

#include "device/kernel.h"
#include "files/small_read.h"
#include "kernel/device_root.h"
#include "shell/shortcut_format.h"

namespace {

constexpr DWORD kKeepMs = 1000;
constexpr size_t kMaxTexts = 10000;

struct ReadText {
    std::u16string text;
    struct stat status;
    DWORD readAt;  // GetTickCount
};

std::mutex g_lock;
std::unordered_map<std::u16string, ReadText>& Texts() {
    static std::unordered_map<std::u16string, ReadText> texts;
    return texts;
}

void ForgetTexts() {
    std::lock_guard<std::mutex> hold(g_lock);
    Texts().clear();
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
           SameTime(a.st_ctim, b.st_ctim);
}

void Remember(const std::u16string& path, const struct stat& status, const std::u16string& text) {
    std::lock_guard<std::mutex> hold(g_lock);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterDeviceResetHook(ForgetTexts);
    }
    if (Texts().size() >= kMaxTexts) Texts().clear();
    Texts()[path] = ReadText{text, status, GetTickCount()};
}

}  // namespace

bool ReadShortcutText(const WCHAR* path, std::u16string* text, struct stat* status) {
    std::string content;
    struct stat st;
    // A shortcut is a small text; anything large is not one.
    if (!ReadSmallDeviceFile(path, 4096, &content, &st)) return false;
    if (!ParseShortcut(content, text)) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    Remember(path, st, *text);
    if (status) *status = st;
    return true;
}

bool FindRecentShortcutText(const std::u16string& path, const struct stat& status, std::u16string* text) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = Texts().find(path);
    if (it == Texts().end()) return false;
    if (GetTickCount() - it->second.readAt >= kKeepMs || !SameVersion(it->second.status, status)) {
        Texts().erase(it);
        return false;
    }
    *text = it->second.text;
    return true;
}
