// The class "EDIT": a box the user types into, one line, or wrapped lines
// with ES_MULTILINE. The text is the window text (WM_SETTEXT / WM_GETTEXT as
// for any window); the box keeps the selection, the scroll and the limit.
// Every change the box will show tells the parent EN_UPDATE, then EN_CHANGE:
// typing, Backspace, Delete, EM_REPLACESEL, cut, paste, clear, and WM_SETTEXT
// in a one-line box (a box of several lines stays quiet about text set in
// code). Cut, copy and paste go through the clipboard.
#include <algorithm>

#include "controls/control_common.h"
#include "controls/edit.h"
#include "gwe/system_classes.h"

namespace {

const size_t kMaxLimit = 0x7FFFFFFE;

StateTable<EditState>& Edits() {
    static StateTable<EditState> table;
    return table;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

size_t SelectionStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelectionEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// The window text can change behind the box's back (SetWindowTextW): the
// selection is brought back inside it before any use.
std::u16string CurrentText(HWND hwnd, EditState& s) {
    std::u16string text = TextOf(hwnd);
    s.anchor = SnapToBoundary(text, s.anchor);
    s.caret = SnapToBoundary(text, s.caret);
    return text;
}

void Select(HWND hwnd, EditState& s, const std::u16string& text, size_t anchor, size_t caret) {
    s.anchor = SnapToBoundary(text, anchor);
    s.caret = SnapToBoundary(text, caret);
    ScrollToCaret(hwnd, s, text);
    Redraw(hwnd);
}

// Puts `insert` in place of the selection, cut to the limit and, without
// ES_AUTOHSCROLL (ES_AUTOVSCROLL for several lines), to what the box can
// show. False when nothing changed.
bool ReplaceSelection(HWND hwnd, EditState& s, std::u16string insert) {
    std::u16string text = CurrentText(hwnd, s);
    const DWORD style = StyleOf(hwnd);
    insert = Normalised(style, std::move(insert));
    const size_t from = SelectionStart(s), to = SelectionEnd(s);
    const size_t kept = text.size() - (to - from);
    bool cut = false;
    if (kept + insert.size() > s.limit) {
        insert.resize(FittingUnits(insert, s.limit > kept ? s.limit - kept : 0));
        cut = true;
    }
    auto with = [&](size_t units) { return text.substr(0, from) + insert.substr(0, units) + text.substr(to); };
    // Without scrolling, what the box cannot show is refused: the longest
    // start of the insertion that fits goes in.
    if (!insert.empty() && !FitsInBox(hwnd, s, with(insert.size()))) {
        size_t fits = 0, fails = insert.size();
        while (fails - fits > 1) {
            const size_t middle = (fits + fails) / 2;
            (FitsInBox(hwnd, s, with(middle)) ? fits : fails) = middle;
        }
        insert.resize(FittingUnits(insert, fits));
        cut = true;
    }
    const std::u16string changed = with(insert.size());
    const bool done = changed != text;
    if (done) {
        SetWindowTextW(hwnd, changed.c_str());
        s.anchor = s.caret = from + insert.size();
        s.modified = true;
        ScrollToCaret(hwnd, s, changed);
        Redraw(hwnd);
    }
    // Last: the parent may destroy the box when it hears of it.
    if (cut) NotifyParent(hwnd, EN_MAXTEXT);
    return done;
}

// EN_UPDATE before the change is drawn, then EN_CHANGE; the parent may
// destroy the box on the first.
void NotifyChange(HWND hwnd) {
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

void ChangeByUser(HWND hwnd, EditState& s, const std::u16string& insert) {
    if (ReplaceSelection(hwnd, s, insert) && IsWindow(hwnd)) NotifyChange(hwnd);
}

bool IsReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// Backspace and Delete: the selection, else the character before or after the caret.
void EraseCharacter(HWND hwnd, EditState& s, bool before) {
    if (IsReadOnly(hwnd) || IsDisabled(hwnd)) return;
    const std::u16string text = CurrentText(hwnd, s);
    if (s.anchor == s.caret) {
        if (before) s.anchor = PreviousBoundary(text, s.caret);
        else s.anchor = NextBoundary(text, s.caret);
        if (s.anchor == s.caret) return;
    }
    ChangeByUser(hwnd, s, u"");
}

// Up and Down keep the caret's x on the line above or below.
size_t VerticalMove(HWND hwnd, const EditState& s, const std::u16string& text, int lines) {
    const EditLayout l = LayoutEdit(hwnd, s, text);
    const POINT at = PositionPoint(l, s, s.caret);
    const int line = int(LineOf(l, s.caret)) + lines;
    if (line < 0) return 0;
    if (line >= int(l.lines.size())) return text.size();
    return PositionAt(l, s, at.x, at.y + lines * l.lineHeight);
}

size_t LineEdge(HWND hwnd, const EditState& s, const std::u16string& text, bool end) {
    if (!(StyleOf(hwnd) & ES_MULTILINE)) return end ? text.size() : 0;
    const EditLayout l = LayoutEdit(hwnd, s, text);
    const size_t index = LineOf(l, s.caret);
    const EditLine& line = l.lines[index];
    if (!end) return line.start;
    // At a wrap the end of the line is also the start of the next: the caret
    // goes before the last character so that it stays on this line.
    const bool wrapped = index + 1 < l.lines.size() && l.lines[index + 1].start == line.end;
    return wrapped ? std::max(PreviousBoundary(text, line.end), line.start) : line.end;
}

// Cut, copy, paste and clear act on the selection. A password is never
// copied; a read-only box lets its text be copied only.
void Copy(HWND hwnd, EditState& s) {
    if (StyleOf(hwnd) & ES_PASSWORD) return;
    const std::u16string text = CurrentText(hwnd, s);
    const size_t from = SelectionStart(s), to = SelectionEnd(s);
    if (from < to) PutTextOnClipboard(hwnd, text.substr(from, to - from));
}

void Clear(HWND hwnd, EditState& s) {
    if (IsReadOnly(hwnd) || IsDisabled(hwnd)) return;
    CurrentText(hwnd, s);
    if (s.anchor != s.caret) ChangeByUser(hwnd, s, u"");
}

void Cut(HWND hwnd, EditState& s) {
    if (IsReadOnly(hwnd) || (StyleOf(hwnd) & ES_PASSWORD)) return;
    Copy(hwnd, s);
    Clear(hwnd, s);
}

void Paste(HWND hwnd, EditState& s) {
    if (IsReadOnly(hwnd) || IsDisabled(hwnd)) return;
    std::u16string text;
    // Cut to the limit and to one line by the insertion itself.
    if (TextFromClipboard(hwnd, &text)) ChangeByUser(hwnd, s, text);
}

void SelectAll(HWND hwnd, EditState& s) {
    const std::u16string text = CurrentText(hwnd, s);
    Select(hwnd, s, text, 0, text.size());
}

// Ctrl+X, Ctrl+C and Ctrl+V arrive as the characters 24, 3 and 22.
enum : WCHAR { kCutChar = 0x18, kCopyChar = 0x03, kPasteChar = 0x16 };

void OnChar(HWND hwnd, EditState& s, WCHAR ch) {
    if (ch == kCutChar) return Cut(hwnd, s);
    if (ch == kCopyChar) return Copy(hwnd, s);
    if (ch == kPasteChar) return Paste(hwnd, s);
    if (ch == 0x08) {
        EraseCharacter(hwnd, s, true);
        return;
    }
    if (ch == u'\r' && (StyleOf(hwnd) & ES_MULTILINE) && !IsReadOnly(hwnd) && !IsDisabled(hwnd)) {
        ChangeByUser(hwnd, s, u"\r\n");
        return;
    }
    if (ch < 0x20 || ch == 0x7F || IsReadOnly(hwnd) || IsDisabled(hwnd)) return;
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        s.pendingHigh = ch;
        return;
    }
    std::u16string typed(1, ch);
    if (ch >= 0xDC00 && ch <= 0xDFFF) {
        if (!s.pendingHigh) return;
        typed.insert(typed.begin(), s.pendingHigh);
    }
    s.pendingHigh = 0;
    if ((StyleOf(hwnd) & ES_NUMBER) && !(ch >= u'0' && ch <= u'9')) return;
    ChangeByUser(hwnd, s, typed);
}

// Ctrl+A, Shift+Delete (cut), Shift+Insert (paste) and Ctrl+Insert (copy);
// true when the key was one of them. Ctrl+X, C and V come as characters
// (OnChar): handled here as well, they would paste twice.
bool OnClipboardKey(HWND hwnd, EditState& s, WPARAM key) {
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (control && key == VK_INSERT) Copy(hwnd, s);
    else if (shift && key == VK_INSERT) Paste(hwnd, s);
    else if (control && key == 'A') SelectAll(hwnd, s);
    else if (shift && key == VK_DELETE) Cut(hwnd, s);
    else return false;
    return true;
}

void OnKeyDown(HWND hwnd, EditState& s, WPARAM key) {
    if (IsDisabled(hwnd)) return;
    if (OnClipboardKey(hwnd, s, key)) return;
    const std::u16string text = CurrentText(hwnd, s);
    const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool multiline = (StyleOf(hwnd) & ES_MULTILINE) != 0;
    size_t caret = s.caret;
    switch (key) {
    case VK_LEFT:
        if (!extend && s.anchor != s.caret) caret = SelectionStart(s);
        else caret = PreviousBoundary(text, s.caret);
        break;
    case VK_RIGHT:
        if (!extend && s.anchor != s.caret) caret = SelectionEnd(s);
        else caret = NextBoundary(text, s.caret);
        break;
    case VK_HOME: caret = LineEdge(hwnd, s, text, false); break;
    case VK_END: caret = LineEdge(hwnd, s, text, true); break;
    case VK_UP: case VK_DOWN:
        if (!multiline) return;
        caret = VerticalMove(hwnd, s, text, key == VK_UP ? -1 : 1);
        break;
    case VK_DELETE: EraseCharacter(hwnd, s, false); return;
    default: return;
    }
    Select(hwnd, s, text, extend ? s.anchor : caret, caret);
}

void OnButtonDown(HWND hwnd, EditState& s, LPARAM lParam) {
    if (IsDisabled(hwnd)) return;
    if (GetFocus() != hwnd) {
        s.focusByTap = true;
        SetFocus(hwnd);
        s.focusByTap = false;
    }
    const std::u16string text = CurrentText(hwnd, s);
    const size_t pos = PositionAt(LayoutEdit(hwnd, s, text), s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    s.dragging = true;
    SetCapture(hwnd);
    Select(hwnd, s, text, extend ? s.anchor : pos, pos);
}

void OnMouseMove(HWND hwnd, EditState& s, LPARAM lParam) {
    if (!s.dragging) return;
    const std::u16string text = CurrentText(hwnd, s);
    Select(hwnd, s, text, s.anchor, PositionAt(LayoutEdit(hwnd, s, text), s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

void EndDrag(HWND hwnd, EditState& s) {
    if (!s.dragging) return;
    s.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void OnSetFocus(HWND hwnd, EditState& s) {
    s.focused = true;
    const std::u16string text = CurrentText(hwnd, s);
    // From the keyboard (a dialog's Tab) the whole text is selected, ready to be typed over.
    if (!s.focusByTap) Select(hwnd, s, text, 0, text.size());
    Redraw(hwnd);
    NotifyParent(hwnd, EN_SETFOCUS);
}

void OnKillFocus(HWND hwnd, EditState& s) {
    s.focused = false;
    s.pendingHigh = 0;
    EndDrag(hwnd, s);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_KILLFOCUS);
}

// EM_SETSEL: -1 as the start keeps the caret and drops the selection; a
// negative end (or one past the text) is the end of the text.
void SetSelection(HWND hwnd, EditState& s, WPARAM start, LPARAM end) {
    const std::u16string text = CurrentText(hwnd, s);
    const INT_PTR from = INT_PTR(start), to = INT_PTR(end);
    if (from == -1) {
        Select(hwnd, s, text, s.caret, s.caret);
        return;
    }
    auto position = [&](INT_PTR value) { return value < 0 ? text.size() : std::min(size_t(value), text.size()); };
    Select(hwnd, s, text, position(from), position(to));
}

LRESULT GetSelection(HWND hwnd, EditState& s, WPARAM start, LPARAM end) {
    CurrentText(hwnd, s);
    const size_t from = SelectionStart(s), to = SelectionEnd(s);
    if (start) *reinterpret_cast<DWORD*>(start) = DWORD(from);
    if (end) *reinterpret_cast<DWORD*>(end) = DWORD(to);
    if (from > 0xFFFF || to > 0xFFFF) return -1;
    return MAKELONG(from, to);
}

LRESULT OnSetText(HWND hwnd, EditState& s, LPARAM lParam) {
    const BOOL done = SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(lParam));
    s.anchor = s.caret = 0;
    s.scroll = 0;
    s.topLine = 0;
    s.modified = false;
    Redraw(hwnd);
    if (done && !(StyleOf(hwnd) & ES_MULTILINE)) NotifyChange(hwnd);
    return done;
}

// A box of several lines with ES_WANTRETURN takes Enter from its dialog.
LRESULT DialogCode(HWND hwnd, const MSG* msg) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const DWORD style = StyleOf(hwnd);
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN &&
        msg->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
    return code;
}

void OnPaint(HWND hwnd, EditState& s) {
    CurrentText(hwnd, s);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc) PaintEdit(hwnd, s, dc);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        Edits().Drop(hwnd);
        return 0;
    }
    EditState& s = message == WM_CREATE ? Edits().Fresh(hwnd) : Edits().Of(hwnd);
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: OnPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: ScrollToCaret(hwnd, s, CurrentText(hwnd, s)); return 0;
    case WM_CHAR: OnChar(hwnd, s, WCHAR(wParam)); return 1;  // every character is the box's
    case WM_KEYDOWN: OnKeyDown(hwnd, s, wParam); return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, s, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, s, lParam); return 0;
    case WM_LBUTTONUP: EndDrag(hwnd, s); return 0;
    case WM_CAPTURECHANGED:
        if (HWND(lParam) != hwnd) s.dragging = false;
        return 0;
    case WM_SETFOCUS: OnSetFocus(hwnd, s); return 0;
    case WM_KILLFOCUS: OnKillFocus(hwnd, s); return 0;
    case WM_ENABLE:
        if (!wParam) EndDrag(hwnd, s);
        Redraw(hwnd);
        return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd, reinterpret_cast<const MSG*>(lParam));
    case WM_SETTEXT: return OnSetText(hwnd, s, lParam);
    case WM_SETFONT:
        s.font = HFONT(wParam);
        ScrollToCaret(hwnd, s, CurrentText(hwnd, s));
        if (LOWORD(lParam)) Redraw(hwnd);
        return 0;
    case WM_GETFONT: return LRESULT(ControlFont(s.font));
    case EM_GETSEL: return GetSelection(hwnd, s, wParam, lParam);
    case EM_SETSEL: SetSelection(hwnd, s, wParam, lParam); return 0;
    case EM_REPLACESEL: {
        const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        ChangeByUser(hwnd, s, text ? text : u"");
        return 0;
    }
    case WM_CUT: Cut(hwnd, s); return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR: Clear(hwnd, s); return 0;
    case EM_LIMITTEXT: s.limit = wParam ? std::min(size_t(wParam), kMaxLimit) : kMaxLimit; return 0;
    case EM_GETLIMITTEXT: return LRESULT(s.limit);
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(hwnd);
        SetWindowLongW(hwnd, GWL_STYLE, LONG_PTR(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        Redraw(hwnd);
        return TRUE;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

SystemClassRegistrar registrar({u"EDIT", EditProc, 0, (HBRUSH)(COLOR_WINDOW + 1), 0});

}  // namespace
