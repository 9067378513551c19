// SHGetShortcutTarget and SHCreateShortcut on device shortcut files.
#include "device/files.h"
#include "device/kernel.h"
#include "device/shell.h"
#include "files/replace_file.h"
#include "kernel/entry_guard.h"
#include "kernel/text.h"
#include "shell/shortcut_format.h"
#include "shell/shortcut_reads.h"

extern "C" {

BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int targetMax) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!shortcut || !target || targetMax <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::u16string text;
        if (!ReadShortcutText(shortcut, &text)) return FALSE;
        if (text.size() >= size_t(targetMax)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        CopyToBuffer(text, target, targetMax);
        return TRUE;
    });
}

BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!shortcut || !target || !*target) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::u16string text(target);
        if (text.find_first_of(u"\r\n") != std::u16string::npos) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Never a shortcut half written: a full disk leaves the old one, or none.
        return ReplaceDeviceFile(shortcut, FormatShortcut(text));
    });
}

}  // extern "C"
