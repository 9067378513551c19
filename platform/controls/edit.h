// The edit box "EDIT" (one line, or wrapped lines with ES_MULTILINE): its
// state and the parts its procedure, its layout and its painting share. The
// text itself is the window text; the record holds only the selection, the
// scroll and the settings.
#pragma once

#include <string>
#include <vector>

#include "device.h"

struct EditState {
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the caret is drawn
    int scroll = 0;     // pixels of text left of the visible area (one line, ES_AUTOHSCROLL)
    int topLine = 0;    // the first line shown (ES_MULTILINE)
    size_t limit = 32767;  // in UTF-16 units
    bool modified = false;
    bool focused = false;
    bool dragging = false;
    bool focusByTap = false;  // the focus is arriving from a tap, not the keyboard
    WCHAR pendingHigh = 0;    // the first half of a surrogate pair typed as two WM_CHAR
    HFONT font = nullptr;
};

// ---- The text (edit_text.cpp) ----
// Positions move by characters: a surrogate pair is one, and so is a CR LF.
size_t PreviousBoundary(const std::u16string& text, size_t pos);
size_t NextBoundary(const std::u16string& text, size_t pos);
// A position inside a pair moves to the pair's start; past the end, to the end.
size_t SnapToBoundary(const std::u16string& text, size_t pos);
// What the box shows for its text: '*' per character with ES_PASSWORD.
std::u16string ShownText(DWORD style, const std::u16string& text);
// The index in the shown text of a position in the text.
size_t ShownIndex(DWORD style, const std::u16string& text, size_t pos);
// Typed or inserted text as the style wants it: upper or lower case, one
// line only (CR LF breaks with ES_MULTILINE). ES_NUMBER is checked by the
// caller for typed characters.
std::u16string Normalised(DWORD style, std::u16string text);
// The longest start of `text` of at most `units` UTF-16 units that does not
// split a pair.
size_t FittingUnits(const std::u16string& text, size_t units);

// ---- Layout (edit_layout.cpp) ----
struct EditLine {
    size_t start;  // positions in the text; a line break is in no line
    size_t end;
};

// Where everything of the box lies for one state of its text.
struct EditLayout {
    DWORD style = 0;
    bool multiline = false;
    std::u16string text;
    std::u16string shown;
    std::vector<int> offsets;  // pixels from the start of the shown text, by shown index
    std::vector<EditLine> lines;
    RECT area = {};  // inside the frame and margin
    int lineHeight = 1;
    int visibleLines = 1;
};

EditLayout LayoutEdit(HWND hwnd, const EditState& s, const std::u16string& text);
// The line of a position: at a wrap, the line it starts.
size_t LineOf(const EditLayout& layout, size_t pos);
// The top of the caret at a position, in client coordinates.
POINT PositionPoint(const EditLayout& layout, const EditState& s, size_t pos);
// The same for a position on a given line (the end of a wrapped line is
// also the start of the next).
POINT PointOnLine(const EditLayout& layout, const EditState& s, size_t line, size_t pos);
// The position nearest to a point of the client.
size_t PositionAt(const EditLayout& layout, const EditState& s, int x, int y);
// Moves the scroll so the caret is in view.
void ScrollToCaret(HWND hwnd, EditState& s, const std::u16string& text);
// Whether the text fits the box without scrolling.
bool FitsInBox(HWND hwnd, const EditState& s, const std::u16string& text);

// ---- Painting (edit_paint.cpp) ----
void PaintEdit(HWND hwnd, const EditState& s, HDC dc);

// ---- The clipboard (edit_clipboard.cpp) ----
// False when the clipboard cannot be opened or holds no text.
bool PutTextOnClipboard(HWND hwnd, const std::u16string& text);
bool TextFromClipboard(HWND hwnd, std::u16string* text);
