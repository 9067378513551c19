// The device clipboard: open and close, empty, and text put and taken as
// CF_UNICODETEXT blocks. The text itself lives in the display driver, which
// offers it to the host desktop and fetches what other programs put there;
// here are the rules of the device API around it: who has it open, which
// blocks the clipboard holds and when they are freed.
#include <string>

#include "device.h"
#include "gwe/text_block.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"
#include "kernel/text.h"

namespace {

struct ClipboardState {
    bool open = false;
    HWND openedBy = nullptr;
    HLOCAL given = nullptr;    // the block a program of this process put there
    HLOCAL fetched = nullptr;  // a copy of the text handed out while open
};

ClipboardState& Clip() {
    static ClipboardState state;
    return state;
}

bool RequireOpen() {
    if (Clip().open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

void FreeBlock(HLOCAL& block) {
    if (block) LocalFree(block);
    block = nullptr;
}

}  // namespace

extern "C" {

BOOL OpenClipboard(HWND owner) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        ClipboardState& c = Clip();
        if (c.open && c.openedBy != owner) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (owner && !IsWindow(owner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        c.open = true;
        c.openedBy = owner;
        return TRUE;
    });
}

BOOL CloseClipboard(void) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!RequireOpen()) return FALSE;
        ClipboardState& c = Clip();
        c.open = false;
        c.openedBy = nullptr;
        FreeBlock(c.fetched);
        return TRUE;
    });
}

BOOL EmptyClipboard(void) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!RequireOpen() || !GweReady()) return FALSE;
        ClipboardState& c = Clip();
        FreeBlock(c.given);
        FreeBlock(c.fetched);
        DrvOwnClipboard(nullptr);
        return TRUE;
    });
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    return GuardEntry(HANDLE(nullptr), [&]() -> HANDLE {
        if (!RequireOpen() || !GweReady()) return nullptr;
        if (format != CF_UNICODETEXT || !data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        ClipboardState& c = Clip();
        const std::string text = ToUtf8(TextOfBlock(data));
        if (c.given != data) FreeBlock(c.given);
        c.given = data;
        DrvOwnClipboard(&text);
        return data;
    });
}

HANDLE GetClipboardData(UINT format) {
    return GuardEntry(HANDLE(nullptr), [&]() -> HANDLE {
        if (!RequireOpen() || !GweReady()) return nullptr;
        ClipboardState& c = Clip();
        if (format != CF_UNICODETEXT) return nullptr;
        // What this process put there, while no other program has replaced it.
        if (c.given && DrvClipboardIsOurs()) return c.given;
        std::string text;
        if (!DrvReadClipboard(&text)) return nullptr;
        FreeBlock(c.fetched);
        c.fetched = BlockOfText(FromUtf8(text));
        return c.fetched;
    });
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (format != CF_UNICODETEXT || !GweReady()) return FALSE;
        return DrvClipboardOffersText();
    });
}

}  // extern "C"
