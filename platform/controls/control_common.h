// What the classes "BUTTON", "EDIT" and "STATIC" share: a record of state per
// window, the font they draw with, their notifications to the parent and the
// parent's colours.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "device.h"

// The records of one class by window. They are kept here rather than in
// GWL_USERDATA, which belongs to the program that made the control.
template <typename State>
class StateTable {
public:
    // The record of a window, made on first use.
    State& Of(HWND hwnd) {
        std::unique_ptr<State>& slot = records_[hwnd];
        if (!slot) slot = std::make_unique<State>();
        return *slot;
    }
    // A new record for a window just made (an X id can come back after its window is gone).
    State& Fresh(HWND hwnd) {
        records_[hwnd] = std::make_unique<State>();
        return *records_[hwnd];
    }
    void Drop(HWND hwnd) { records_.erase(hwnd); }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> records_;
};

DWORD StyleOf(HWND hwnd);
bool IsDisabled(HWND hwnd);
std::u16string TextOf(HWND hwnd);

// The font a control was given by WM_SETFONT, or the system font.
HFONT ControlFont(HFONT chosen);

// WM_COMMAND to the parent: MAKEWPARAM(id, code), lParam the control.
void NotifyParent(HWND control, WORD code);

// Sets the default colours (window text on the window colour, or grey text
// for a disabled control), then lets the parent choose with the WM_CTLCOLOR*
// message given; the brush to fill the background with.
HBRUSH ParentBrush(HWND control, HDC dc, UINT ctlColorMessage);

// A dotted rectangle inside r: the keyboard focus.
void DrawFocusMark(HDC dc, const RECT& r, COLORREF color);
// A solid frame of the given width just inside r.
void DrawFrame(HDC dc, const RECT& r, int width, HBRUSH brush);

bool PointInRect(const RECT& r, LPARAM lParam);

// A memory context with the control's font selected, for measuring text
// outside painting.
class MeasureDC {
public:
    explicit MeasureDC(HFONT font);
    ~MeasureDC();
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};
