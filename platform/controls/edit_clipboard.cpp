// The edit box's side of the clipboard: its selection put there as text,
// and the text taken from there, through the device's clipboard calls as any
// program would make them.
#include "controls/edit.h"

bool PutTextOnClipboard(HWND hwnd, const std::u16string& text) {
    if (!OpenClipboard(hwnd)) return false;
    bool done = false;
    if (EmptyClipboard()) {
        HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
        if (block) {
            WCHAR* units = static_cast<WCHAR*>(block);
            text.copy(units, text.size());
            units[text.size()] = 0;
            done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            if (!done) LocalFree(block);
        }
    }
    CloseClipboard();
    return done;
}

bool TextFromClipboard(HWND hwnd, std::u16string* text) {
    if (!OpenClipboard(hwnd)) return false;
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    if (block) {
        const WCHAR* units = static_cast<const WCHAR*>(block);
        const size_t count = LocalSize(block) / sizeof(WCHAR);
        size_t length = 0;
        while (length < count && units[length]) ++length;
        text->assign(units, length);
    }
    CloseClipboard();
    return block != nullptr;
}
