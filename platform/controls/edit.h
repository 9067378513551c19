// The one-line edit box "EDIT": its state and the parts its procedure,
// its layout and its painting share. The text itself is the window text;
// the record holds only the selection, the scroll and the settings.
#pragma once

#include <string>
#include <vector>

#include "device.h"

struct EditState {
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the caret is drawn
    int scroll = 0;     // pixels of text left of the visible area (ES_AUTOHSCROLL)
    size_t limit = 32767;  // in UTF-16 units
    bool modified = false;
    bool focused = false;
    bool dragging = false;
    bool focusByTap = false;  // the focus is arriving from a tap, not the keyboard
    WCHAR pendingHigh = 0;    // the first half of a surrogate pair typed as two WM_CHAR
    HFONT font = nullptr;
};

// ---- The text (edit_text.cpp) ----
// Positions move by characters: a surrogate pair is one.
size_t PreviousBoundary(const std::u16string& text, size_t pos);
size_t NextBoundary(const std::u16string& text, size_t pos);
// A position inside a pair moves to the pair's start; past the end, to the end.
size_t SnapToBoundary(const std::u16string& text, size_t pos);
// What the box shows for its text: '*' per character with ES_PASSWORD.
std::u16string ShownText(DWORD style, const std::u16string& text);
// The index in the shown text of a position in the text.
size_t ShownIndex(DWORD style, const std::u16string& text, size_t pos);
// Typed or inserted text as the style wants it: upper or lower case, one
// line only. ES_NUMBER is checked by the caller for typed characters.
std::u16string Normalised(DWORD style, std::u16string text);
// The longest start of `text` of at most `units` UTF-16 units that does not
// split a pair.
size_t FittingUnits(const std::u16string& text, size_t units);

// ---- Layout and painting (edit_paint.cpp) ----
// The part of the client where the text lies (inside the frame and margin).
RECT EditTextArea(HWND hwnd);
// Pixel offsets of each position of the shown text from its start.
std::vector<int> ShownOffsets(HFONT font, const std::u16string& shown);
// The x of a position, in client coordinates.
int PositionX(HWND hwnd, const EditState& s, const std::u16string& text, size_t pos);
// The position nearest to a client x.
size_t PositionAt(HWND hwnd, const EditState& s, const std::u16string& text, int x);
// Moves the scroll so the caret is in view (no scroll without ES_AUTOHSCROLL).
void ScrollToCaret(HWND hwnd, EditState& s, const std::u16string& text);
// Whether the text would fit without scrolling.
bool FitsInBox(HWND hwnd, const EditState& s, const std::u16string& text);
void PaintEdit(HWND hwnd, const EditState& s, HDC dc);
