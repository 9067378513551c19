// One line of text in one font: measuring and drawing. The shared base of
// ExtTextOutW and DrawTextW.
#pragma once

#include "gdi/dc.h"
#include "gdi/fonts.h"

// The face of the context's font (the system font when none is selected).
FontFace* FaceOf(const DeviceContext& dc);
// Width of the first `count` UTF-16 units; partial[i] (when given) is the
// width of units 0..i. A surrogate pair counts at its first unit.
int MeasureRun(FontFace* face, const WCHAR* text, int count, int* partial = nullptr);
// Draws glyphs with the cell's top left at surface (x, y), clipped to `clip`
// (surface coordinates) and the context; no background. The unit at
// underlineIndex (or every unit with underlineAll) is underlined.
void DrawRun(DeviceContext& dc, FontFace* face, int x, int y, const WCHAR* text, int count, const RECT& clip,
             bool underlineAll, bool strikeOut, int underlineIndex = -1);
