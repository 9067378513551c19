// The edit box's side of the clipboard: its selection put there as text,
// and the text taken from there, through the device's clipboard calls as any
// program would make them.
#include "controls/edit.h"
#include "gwe/text_block.h"

bool PutTextOnClipboard(HWND hwnd, const std::u16string& text) {
    if (!OpenClipboard(hwnd)) return false;
    bool done = false;
    if (EmptyClipboard()) {
        HLOCAL block = BlockOfText(text);
        if (block) {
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
    if (block) *text = TextOfBlock(block);
    CloseClipboard();
    return block != nullptr;
}
