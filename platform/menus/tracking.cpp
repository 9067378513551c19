// TrackPopupMenuEx: a nested message loop that keeps dispatching the
// program's messages while the popup is up. The loop owns the stylus and the
// keys: taps and key presses meant for other windows of the process go to
// the menu instead. After every message the menus of the open levels are
// looked up again, so a menu destroyed from inside the loop ends the
// tracking (or closes its level) without ever being touched.
#include "gwe/cancel_mode.h"
#include "gwe/request_batch.h"
#include "kernel/entry_guard.h"
#include "menus/menu_mode.h"
#include "menus/tracking_state.h"

namespace {

Tracking* current = nullptr;
enum { kScrollTimer = 1, kScrollInterval = 80 };

void EnsurePopupClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PopupWndProc;
    wc.hbrBackground = (HBRUSH)(COLOR_MENU + 1);
    wc.lpszClassName = PopupClassName;
    registered = RegisterClassW(&wc) != 0;
}

bool IsPopupWindow(const Tracking& tracking, HWND hwnd) {
    for (const PopupLevel& level : tracking.levels) {
        if (level.window == hwnd) return true;
    }
    return false;
}

PopupLevel* LevelOfWindow(Tracking& tracking, HWND hwnd) {
    for (PopupLevel& level : tracking.levels) {
        if (level.window == hwnd) return &level;
    }
    return nullptr;
}

void CloseLevelsFrom(Tracking& tracking, size_t depth) {
    while (tracking.levels.size() > depth) {
        HWND window = tracking.levels.back().window;
        tracking.levels.pop_back();
        if (window) DestroyWindow(window);
    }
}

bool OpenLevel(Tracking& tracking, HMENU menu, int x, int y, UINT flags, const RECT* parentItem) {
    PopupLevel level;
    level.menu = menu;
    if (parentItem) {
        SendMessageW(tracking.owner, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(tracking.levels.size(), 0));
    }
    if (!MeasureLevel(tracking, level)) return false;
    PlaceLevel(level, x, y, flags, parentItem);
    const RECT& r = level.screen;
    {
        // Only the menu's own procedure runs while its window is made and
        // shown: that goes to the server in one piece.
        RequestBatch batch;
        level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, PopupClassName, u"", WS_POPUP, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        if (!level.window) return false;
        tracking.levels.push_back(level);
        SetWindowPos(level.window, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    UpdateWindow(level.window);
    return true;
}

const MenuItem* ItemAt(const PopupLevel& level, int index) {
    Menu* menu = FindMenu(level.menu);
    if (!menu || index < 0 || (size_t)index >= menu->items.size()) return nullptr;
    return &menu->items[(size_t)index];
}

bool Selectable(const MenuItem* item) { return item && !(item->flags & MF_SEPARATOR); }
bool Enabled(const MenuItem* item) { return item && !(item->flags & (MF_GRAYED | MF_DISABLED)); }

void ScrollIntoView(PopupLevel& level, int index) {
    if (!level.scrolls) return;
    if (index < level.first) level.first = index;
    while (index >= level.first + VisibleItemCount(level) && level.first < index) ++level.first;
}

void Select(PopupLevel& level, int index) {
    if (level.selected == index) return;
    level.selected = index;
    if (index >= 0) ScrollIntoView(level, index);
    InvalidateRect(level.window, nullptr, FALSE);
}

// Opens the submenu of the selected item of the level at `depth` (closing
// whatever was open below that level); true when a submenu is open.
bool OpenSelectedSubmenu(Tracking& tracking, size_t depth) {
    PopupLevel& level = tracking.levels[depth];
    const MenuItem* item = ItemAt(level, level.selected);
    if (!item || !item->submenu || !Enabled(item) || !FindMenu(item->submenu)) return false;
    if (tracking.levels.size() > depth + 1 && tracking.levels[depth + 1].menu == item->submenu) return true;
    CloseLevelsFrom(tracking, depth + 1);
    RECT rect;
    if (!ItemRect(level, level.selected, &rect)) return false;
    rect.left += level.screen.left;
    rect.right += level.screen.left;
    rect.top += level.screen.top;
    rect.bottom += level.screen.top;
    return OpenLevel(tracking, item->submenu, 0, 0, 0, &rect);
}

void Choose(Tracking& tracking, const MenuItem* item) {
    tracking.chosen = true;
    tracking.command = item->id;
    tracking.done = true;
}

void Scroll(PopupLevel& level, int direction) {
    int count = VisibleItemCount(level);
    if (direction < 0 && level.first > 0) {
        --level.first;
    } else if (direction > 0 && level.first + count < (int)level.heights.size()) {
        ++level.first;
    } else {
        return;
    }
    InvalidateRect(level.window, nullptr, FALSE);
}

int NextSelectable(const PopupLevel& level, int from, int step) {
    int count = (int)level.heights.size();
    for (int n = 0, i = from; n < count; ++n) {
        i = (i + step + count) % count;
        if (Selectable(ItemAt(level, i))) return i;
    }
    return -1;
}

void OnKey(Tracking& tracking, WPARAM key) {
    size_t depth = tracking.levels.size() - 1;
    PopupLevel& level = tracking.levels[depth];
    switch (key) {
    case VK_DOWN:
        Select(level, NextSelectable(level, level.selected < 0 ? -1 : level.selected, 1));
        break;
    case VK_UP:
        Select(level, NextSelectable(level, level.selected < 0 ? 0 : level.selected, -1));
        break;
    case VK_RIGHT:
    case VK_RETURN: {
        const MenuItem* item = ItemAt(level, level.selected);
        if (item && item->submenu) {
            if (OpenSelectedSubmenu(tracking, depth)) {
                PopupLevel& opened = tracking.levels.back();
                Select(opened, NextSelectable(opened, -1, 1));
            }
        } else if (key == VK_RETURN && Selectable(item) && Enabled(item)) {
            Choose(tracking, item);
        }
        break;
    }
    case VK_LEFT:
        if (depth > 0) CloseLevelsFrom(tracking, depth);
        break;
    case VK_ESCAPE:
        if (depth > 0) {
            CloseLevelsFrom(tracking, depth);
        } else {
            tracking.done = true;
        }
        break;
    }
}

// A stylus event at a point of the screen: the deepest level under it
// takes it.
void OnStylus(Tracking& tracking, UINT message, POINT screen) {
    for (size_t depth = tracking.levels.size(); depth-- > 0;) {
        PopupLevel& level = tracking.levels[depth];
        int index = -1;
        HitKind hit = HitTestLevel(level, screen, &index);
        if (hit == kHitNone) continue;
        if (hit == kHitScrollUp || hit == kHitScrollDown) {
            int direction = hit == kHitScrollUp ? -1 : 1;
            if (message == WM_LBUTTONDOWN) Scroll(level, direction);
            if (level.scrollDirection != direction) {
                level.scrollDirection = direction;
                SetTimer(level.window, kScrollTimer, kScrollInterval, nullptr);
            }
            return;
        }
        if (level.scrollDirection) {
            level.scrollDirection = 0;
            KillTimer(level.window, kScrollTimer);
        }
        if (hit != kHitItem) return;
        const MenuItem* item = ItemAt(level, index);
        if (!Selectable(item)) {
            Select(level, -1);
            CloseLevelsFrom(tracking, depth + 1);
            return;
        }
        Select(level, index);
        if (item->submenu) {
            OpenSelectedSubmenu(tracking, depth);
        } else {
            CloseLevelsFrom(tracking, depth + 1);
            if (message == WM_LBUTTONUP && Enabled(item)) Choose(tracking, item);
        }
        return;
    }
    // Outside every level: a tap there closes the menu without a command.
    if (message == WM_LBUTTONDOWN) tracking.done = true;
}

bool IsStylusMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONDBLCLK;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

// Levels whose menu was destroyed close, and the whole tracking ends with
// the menu it was started for.
void DropDeadLevels(Tracking& tracking) {
    for (size_t depth = 0; depth < tracking.levels.size(); ++depth) {
        if (!FindMenu(tracking.levels[depth].menu)) {
            CloseLevelsFrom(tracking, depth);
            break;
        }
    }
    if (tracking.levels.empty() || !IsWindow(tracking.owner)) tracking.done = true;
}

}  // namespace

const WCHAR PopupClassName[] = u"Menu";

Tracking* CurrentTracking() { return current; }

LRESULT CALLBACK PopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Tracking* tracking = current;
    PopupLevel* level = tracking ? LevelOfWindow(*tracking, hwnd) : nullptr;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc && level) PaintLevel(*tracking, *level, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (level && level->scrollDirection) {
            Scroll(*level, level->scrollDirection);
        } else {
            KillTimer(hwnd, wParam);
        }
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kScrollTimer);
        return 0;
    case WM_CANCELMODE:
        if (level) EndMenu();
        return 0;
    }
    if (tracking && level && IsStylusMessage(message)) {
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &point);
        OnStylus(*tracking, message, point);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

extern "C" {

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        (void)params;
        if (current || !FindMenu(menu) || !IsWindow(owner)) {
            SetLastError(current ? ERROR_INVALID_PARAMETER : !FindMenu(menu) ? ERROR_INVALID_MENU_HANDLE
                                                                               : ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        EnsurePopupClass();
        SetMenuEnder(EndMenuOwnedBy);  // the owner's WM_CANCELMODE ends the menu
        Tracking tracking;
        tracking.owner = owner;
        tracking.flags = flags;
        current = &tracking;
        SendMessageW(owner, WM_INITMENUPOPUP, (WPARAM)menu, 0);
        if (!FindMenu(menu) || !OpenLevel(tracking, menu, x, y, flags, nullptr)) {
            CloseLevelsFrom(tracking, 0);
            current = nullptr;
            // An empty menu (or one the owner emptied) shows nothing.
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // The stylus and the keys go to the menu while it is up.
        HWND previousFocus = GetFocus();
        SetCapture(tracking.levels[0].window);
        SetFocus(tracking.levels[0].window);

        bool idleSent = false;
        while (!tracking.done) {
            MSG msg;
            // Once each time the queue runs dry the owner hears that the menu
            // waits; it may end the menu from there (WM_CANCELMODE, EndMenu).
            if (!idleSent && !tracking.levels.empty() && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                idleSent = true;
                SendMessageW(owner, WM_ENTERIDLE, MSGF_MENU, (LPARAM)tracking.levels[0].window);
                DropDeadLevels(tracking);
                continue;
            }
            idleSent = false;
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                PostQuitMessage((int)msg.wParam);  // for the loop outside
                break;
            }
            if (IsStylusMessage(msg.message) && !IsPopupWindow(tracking, msg.hwnd)) {
                // A tap on another window of the process closes the menu; the tap
                // itself is spent on that.
                if (msg.message == WM_LBUTTONDOWN) {
                    POINT point = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                    if (msg.hwnd) ClientToScreen(msg.hwnd, &point);
                    OnStylus(tracking, msg.message, point);
                }
                continue;
            }
            if (IsKeyMessage(msg.message)) {
                if (msg.message == WM_KEYDOWN) OnKey(tracking, msg.wParam);
            } else {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            DropDeadLevels(tracking);
        }

        if (IsPopupWindow(tracking, GetCapture())) ReleaseCapture();
        bool hadFocus = IsPopupWindow(tracking, GetFocus());
        CloseLevelsFrom(tracking, 0);
        if (hadFocus && previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
        current = nullptr;
        if (!tracking.chosen) return (flags & TPM_RETURNCMD) ? 0 : TRUE;
        if (flags & TPM_RETURNCMD) return (BOOL)tracking.command;
        PostMessageW(owner, WM_COMMAND, (WPARAM)LOWORD(tracking.command), 0);
        return TRUE;
    });
}

BOOL EndMenu(void) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        return current && EndMenuOwnedBy(current->owner);
    });
}

}  // extern "C"

bool EndMenuOwnedBy(HWND owner) {
    if (!current || current->owner != owner) return false;
    current->done = true;
    // Wake the loop so that it sees the end at once.
    if (!current->levels.empty()) PostMessageW(current->levels[0].window, WM_NULL, 0, 0);
    return true;
}
