// MessageBoxW: a dialog of the class "Dialog" built from a template in
// memory, with the caption as its window text and the message in its one
// control, a "static" window. Its own dialog procedure lays it out in
// pixels, draws the title bar, the icon and the one or two buttons, and ends
// it from a tap on a button or a key; it runs through the dialog manager's
// modal loop, so its owner is disabled while it is up.
#include <string.h>

#include <string>
#include <vector>

#include "device.h"
#include "dialogs/modal_run.h"
#include "dialogs/title_bar.h"
#include "gdi/ui_fonts.h"
#include "kernel/entry_guard.h"
#include "msgbox/box_icons.h"

namespace {

enum {
    kCaptionHeight = kTitleBarHeight,
    kMargin = 8,
    kIconSize = 32,
    kButtonWidth = 56,
    kButtonHeight = 22,
    kButtonGap = 8,
    kMaxWidth = 224,
    kStaticId = 0xFFFF,
    kStaticClassOrdinal = 0x0082,
};

// The box's text and layout in pixels, worked out before the dialog is made.
struct BoxState {
    std::u16string caption;
    std::u16string text;
    UINT type = 0;
    RECT window = {0, 0, 0, 0};  // on the screen
    RECT textRect = {0, 0, 0, 0};  // in the box
    RECT okButton = {0, 0, 0, 0};
    RECT cancelButton = {0, 0, 0, 0};
    int pressed = 0;  // the button under the stylus, while it is down
};

HFONT BoxFont() { return PlatformFont(false); }

BoxState* StateOf(HWND hwnd) { return reinterpret_cast<BoxState*>(GetWindowLongW(hwnd, DWL_USER)); }

bool HasCancel(const BoxState& state) { return (state.type & 0xF) == MB_OKCANCEL; }

// What Escape, a close and IDCANCEL give: Cancel, or OK on a box without it.
int CancelResult(const BoxState& state) { return HasCancel(state) ? IDCANCEL : IDOK; }

int MeasureTextHeight(LPCWSTR text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 14;
    HGDIOBJ previous = SelectObject(dc, BoxFont());
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text, -1, &rect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return rect.bottom - rect.top;
}

// Centred on the screen, as wide as the screen allows up to kMaxWidth, as
// tall as the wrapped text (or the icon) needs.
void LayOutBox(BoxState& state) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = screenWidth - 2 * kMargin;
    if (width > kMaxWidth) width = kMaxWidth;
    const bool icon = (state.type & MB_ICONMASK) != 0;
    const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    const int textWidth = width - textLeft - kMargin;
    int textHeight = MeasureTextHeight(state.text.c_str(), textWidth);
    const int content = textHeight > (icon ? kIconSize : 0) ? textHeight : kIconSize;
    int height = kCaptionHeight + kMargin + content + kMargin + kButtonHeight + kMargin;
    if (height > screenHeight) {
        textHeight -= height - screenHeight;
        height = screenHeight;
    }
    const int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
    state.window = {left, top, left + width, top + height};
    state.textRect = {textLeft, kCaptionHeight + kMargin, textLeft + textWidth, kCaptionHeight + kMargin + textHeight};

    const int buttons = HasCancel(state) ? 2 : 1;
    const int buttonsLeft = (width - (buttons * kButtonWidth + (buttons - 1) * kButtonGap)) / 2;
    const int buttonsTop = height - kMargin - kButtonHeight;
    state.okButton = {buttonsLeft, buttonsTop, buttonsLeft + kButtonWidth, buttonsTop + kButtonHeight};
    state.cancelButton = {buttonsLeft + kButtonWidth + kButtonGap, buttonsTop, buttonsLeft + 2 * kButtonWidth + kButtonGap,
                          buttonsTop + kButtonHeight};
}

void AddText(std::vector<uint16_t>* words, const std::u16string& text) {
    words->insert(words->end(), text.begin(), text.end());
    words->push_back(0);
}

// A popup with a modal frame, always on top, and one static control for the
// message; the dialog procedure gives both their places, and the control its
// text (in a template, a title that begins with 0xFFFF would be read as a
// resource number).
std::vector<uint16_t> BoxTemplate(const BoxState& state) {
    DLGTEMPLATE head = {};
    head.style = WS_POPUP | DS_MODALFRAME;
    head.dwExtendedStyle = WS_EX_TOPMOST;
    head.cdit = 1;
    std::vector<uint16_t> words(sizeof head / 2, 0);
    memcpy(words.data(), &head, sizeof head);
    words.push_back(0);  // no menu
    words.push_back(0);  // the class "Dialog"
    AddText(&words, state.caption);
    if (words.size() % 2) words.push_back(0);  // items begin on a DWORD
    DLGITEMTEMPLATE item = {};
    item.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    item.id = kStaticId;
    const size_t at = words.size();
    words.resize(at + sizeof item / 2, 0);
    memcpy(words.data() + at, &item, sizeof item);
    words.push_back(0xFFFF);
    words.push_back(kStaticClassOrdinal);
    words.push_back(0);  // no title
    words.push_back(0);  // no creation data
    return words;
}

void DrawButton(HDC dc, const RECT& rect, LPCWSTR label, bool pressed) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    FillRect(dc, &face, GetSysColorBrush(pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, BoxFont());
    DrawTextW(dc, label, -1, &face, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
}

void PaintBox(HWND hwnd, BoxState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside = {1, 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
    RECT caption = {1, 1, client.right - 1, kCaptionHeight};
    DrawTitleBar(dc, caption, state.caption.c_str());
    DrawBoxIcon(dc, kMargin, kCaptionHeight + kMargin, state.type & MB_ICONMASK);
    DrawButton(dc, state.okButton, u"OK", state.pressed == IDOK);
    if (HasCancel(state)) DrawButton(dc, state.cancelButton, u"Cancel", state.pressed == IDCANCEL);
    EndPaint(hwnd, &paint);
}

int ButtonAt(const BoxState& state, LPARAM lParam) {
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto inside = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    if (inside(state.okButton)) return IDOK;
    if (HasCancel(state) && inside(state.cancelButton)) return IDCANCEL;
    return 0;
}

BOOL OnInitDialog(HWND hwnd, BoxState* state) {
    SetWindowLongW(hwnd, DWL_USER, reinterpret_cast<LONG_PTR>(state));
    const RECT& w = state->window;
    SetWindowPos(hwnd, HWND_TOPMOST, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_NOACTIVATE);
    if (HWND label = GetDlgItem(hwnd, kStaticId)) {
        const RECT& t = state->textRect;
        SendMessageW(label, WM_SETFONT, WPARAM(BoxFont()), FALSE);
        SetWindowTextW(label, state->text.c_str());
        SetWindowPos(label, nullptr, t.left, t.top, t.right - t.left, t.bottom - t.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetFocus(hwnd);  // the box takes the keys itself: it has no control that could
    return FALSE;
}

void OnStylusDown(HWND hwnd, BoxState& state, LPARAM lParam) {
    state.pressed = ButtonAt(state, lParam);
    if (state.pressed) SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// A tap ends the box when it lifts on the button it went down on.
void OnStylusUp(HWND hwnd, BoxState& state, LPARAM lParam) {
    const int pressed = state.pressed;
    state.pressed = 0;
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (pressed && ButtonAt(state, lParam) == pressed) EndDialog(hwnd, pressed);
}

void OnKeyDown(HWND hwnd, const BoxState& state, WPARAM key) {
    if (key == VK_RETURN || key == VK_SPACE) EndDialog(hwnd, IDOK);
    if (key == VK_ESCAPE) EndDialog(hwnd, CancelResult(state));
}

// Enter and Escape arrive as IDOK and IDCANCEL from the dialog manager, a
// close as IDCANCEL.
void OnCommand(HWND hwnd, const BoxState& state, WPARAM wParam) {
    if (LOWORD(wParam) == IDOK) EndDialog(hwnd, IDOK);
    if (LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, CancelResult(state));
}

INT_PTR CALLBACK BoxDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(hwnd, reinterpret_cast<BoxState*>(lParam));
    BoxState* state = StateOf(hwnd);
    if (!state) return FALSE;
    switch (message) {
    case WM_PAINT:
        PaintBox(hwnd, *state);
        return TRUE;
    case WM_ERASEBKGND:
        SetWindowLongW(hwnd, DWL_MSGRESULT, 1);  // the paint covers it all
        return TRUE;
    case WM_LBUTTONDOWN:
        OnStylusDown(hwnd, *state, lParam);
        return TRUE;
    case WM_LBUTTONUP:
        OnStylusUp(hwnd, *state, lParam);
        return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, *state, wParam);
        return TRUE;
    case WM_COMMAND:
        OnCommand(hwnd, *state, wParam);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

extern "C" int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return GuardEntry(0, [&]() -> int {
        BoxState state;
        state.caption = caption ? caption : u"Error";
        state.type = type;
        state.text = text ? text : u"";
        LayOutBox(state);
        const std::vector<uint16_t> words = BoxTemplate(state);
        ModalRun run;
        const INT_PTR result = RunModalDialog(nullptr, reinterpret_cast<const uint8_t*>(words.data()),
                                              words.size() * sizeof(uint16_t), owner, BoxDialogProc,
                                              reinterpret_cast<LPARAM>(&state), &run);
        if (result == -1) return 0;
        if (run.quit && !run.ended) return IDOK;
        // A box destroyed by someone else ends as a close would.
        return run.ended ? int(result) : CancelResult(state);
    });
}
