// MessageBoxW: a modal box of the class "Dialog" with the caption as its
// window text, the message in a child "static" window, an icon and one or
// two buttons drawn by the box. A nested loop dispatches the process's
// messages while the box is up; taps and keys meant for the box's owner
// are held back, as the owner is disabled.
#include <string>

#include "device.h"
#include "dialogs/title_bar.h"
#include "gdi/ui_fonts.h"
#include "msgbox/box_icons.h"

namespace {

const WCHAR DialogClass[] = u"Dialog";
const WCHAR StaticClass[] = u"static";

enum {
    kCaptionHeight = kTitleBarHeight,
    kMargin = 8,
    kIconSize = 32,
    kButtonWidth = 56,
    kButtonHeight = 22,
    kButtonGap = 8,
    kMaxWidth = 224,
    kStaticId = 0xFFFF,
};

struct BoxState {
    std::u16string caption;
    UINT type = 0;
    int result = 0;
    bool done = false;
    RECT okButton = {0, 0, 0, 0};
    RECT cancelButton = {0, 0, 0, 0};
    int pressed = 0;  // the button under the stylus, while it is down
};

HFONT BoxFont(bool bold) { return PlatformFont(bold); }

BoxState* StateOf(HWND hwnd) { return (BoxState*)GetWindowLongW(hwnd, GWL_USERDATA); }

bool HasCancel(const BoxState& state) { return (state.type & 0xF) == MB_OKCANCEL; }

void Finish(BoxState& state, int result) {
    state.result = result;
    state.done = true;
}

void DrawButton(HDC dc, const RECT& rect, LPCWSTR label, bool pressed) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT face = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    FillRect(dc, &face, GetSysColorBrush(pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, BoxFont(false));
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

LRESULT CALLBACK BoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* state = StateOf(hwnd);
    if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintBox(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        state->pressed = ButtonAt(*state, lParam);
        if (state->pressed) SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        int pressed = state->pressed;
        state->pressed = 0;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (pressed && ButtonAt(*state, lParam) == pressed) Finish(*state, pressed);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) Finish(*state, IDOK);
        if (wParam == VK_ESCAPE) Finish(*state, HasCancel(*state) ? IDCANCEL : IDOK);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDCANCEL && HasCancel(*state))) Finish(*state, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        Finish(*state, HasCancel(*state) ? IDCANCEL : IDOK);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            int length = GetWindowTextLengthW(hwnd);
            std::u16string text((size_t)length + 1, u'\0');
            GetWindowTextW(hwnd, text.data(), length + 1);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ previous = SelectObject(dc, BoxFont(false));
            DrawTextW(dc, text.c_str(), -1, &client, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
            SelectObject(dc, previous);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The two classes are registered on first use. When another module of the
// platform already registered a class of that name, its windows are made
// and then given the box's procedure.
bool EnsureClass(LPCWSTR name, WNDPROC proc, bool* foreign) {
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, name, &existing)) {
        *foreign = existing.lpfnWndProc != proc;
        return true;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    *foreign = false;
    return RegisterClassW(&wc) != 0;
}

HWND MakeWindow(DWORD exStyle, LPCWSTR className, WNDPROC proc, LPCWSTR text, DWORD style, const RECT& r,
                HWND parent, HMENU id) {
    bool foreign = false;
    if (!EnsureClass(className, proc, &foreign)) return nullptr;
    HWND hwnd = CreateWindowExW(exStyle, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                parent, id, nullptr, nullptr);
    if (hwnd && foreign) SetWindowLongW(hwnd, GWL_WNDPROC, (LONG_PTR)proc);
    return hwnd;
}

int MeasureTextHeight(LPCWSTR text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 14;
    HGDIOBJ previous = SelectObject(dc, BoxFont(false));
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text, -1, &rect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return rect.bottom - rect.top;
}

bool IsInputMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONDBLCLK || message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

// Whether hwnd is `top` or lies below it (as a child or an owned window).
bool IsWithin(HWND top, HWND hwnd) {
    for (int depth = 0; hwnd && depth < 32; ++depth, hwnd = GetParent(hwnd)) {
        if (hwnd == top) return true;
    }
    return false;
}

bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR; }

}  // namespace

extern "C" int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (owner && !IsWindow(owner)) owner = nullptr;
    BoxState state;
    state.caption = caption ? caption : u"Error";
    state.type = type;
    if (!text) text = u"";

    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = screenWidth - 2 * kMargin;
    if (width > kMaxWidth) width = kMaxWidth;
    bool icon = (type & MB_ICONMASK) != 0;
    int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    int textWidth = width - textLeft - kMargin;
    int textHeight = MeasureTextHeight(text, textWidth);
    int content = textHeight > (icon ? kIconSize : 0) ? textHeight : kIconSize;
    int height = kCaptionHeight + kMargin + content + kMargin + kButtonHeight + kMargin;
    if (height > screenHeight) {
        textHeight -= height - screenHeight;
        height = screenHeight;
    }
    RECT boxRect = {(screenWidth - width) / 2, (screenHeight - height) / 2, 0, 0};
    boxRect.right = boxRect.left + width;
    boxRect.bottom = boxRect.top + height;

    int buttons = HasCancel(state) ? 2 : 1;
    int left = (width - (buttons * kButtonWidth + (buttons - 1) * kButtonGap)) / 2;
    int top = height - kMargin - kButtonHeight;
    state.okButton = {left, top, left + kButtonWidth, top + kButtonHeight};
    state.cancelButton = {left + kButtonWidth + kButtonGap, top, left + 2 * kButtonWidth + kButtonGap,
                          top + kButtonHeight};

    HWND box = MakeWindow(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, DialogClass, BoxWndProc, state.caption.c_str(), WS_POPUP,
                          boxRect, owner, nullptr);
    if (!box) return 0;
    SetWindowLongW(box, GWL_USERDATA, (LONG_PTR)&state);
    RECT textRect = {textLeft, kCaptionHeight + kMargin, textLeft + textWidth, kCaptionHeight + kMargin + textHeight};
    HWND label = MakeWindow(0, StaticClass, StaticWndProc, text, WS_CHILD | WS_VISIBLE, textRect, box,
                            (HMENU)(UINT_PTR)kStaticId);
    if (!label) {
        DestroyWindow(box);
        return 0;
    }

    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND previousFocus = GetFocus();
    SetWindowPos(box, HWND_TOPMOST, boxRect.left, boxRect.top, width, height, SWP_SHOWWINDOW);
    SetForegroundWindow(box);
    SetFocus(box);
    UpdateWindow(box);
    UpdateWindow(label);

    while (!state.done && IsWindow(box)) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage((int)msg.wParam);  // for the loop outside
            if (!state.result) state.result = IDOK;
            break;
        }
        if (IsInputMessage(msg.message) && !IsWithin(box, msg.hwnd)) {
            // The box owns the keys of the process while it is up, and its
            // disabled owner takes no taps.
            if (IsKeyMessage(msg.message)) {
                if (msg.message == WM_KEYDOWN) BoxWndProc(box, msg.message, msg.wParam, msg.lParam);
                continue;
            }
            if (owner && IsWithin(owner, msg.hwnd)) continue;
        }
        if (msg.message == WM_KEYDOWN && msg.hwnd == label) msg.hwnd = box;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!state.result) state.result = HasCancel(state) ? IDCANCEL : IDOK;

    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(box)) {
        SetWindowLongW(box, GWL_USERDATA, 0);
        DestroyWindow(box);
    }
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
    return state.result;
}
