// Where DrawTextW breaks text into lines: a paragraph ends at CR, LF or
// CR LF; with DT_WORDBREAK a paragraph breaks at blanks to fit the width.
// The work is proportional to the text. The help viewer keeps the lines of
// its blocks for as long as its width stays, and draws only those in sight.
#pragma once

#include <stddef.h>

#include <vector>

#include "device.h"

struct FontFace;

struct TextLine {
    size_t start = 0;   // first unit of the line in the text
    size_t length = 0;  // its units, without the break or the blanks after it
};

// With DT_SINGLELINE the whole text is one line. `lines` is replaced.
void BreakTextLines(FontFace* face, const WCHAR* text, size_t count, int width, UINT format,
                    std::vector<TextLine>* lines);

// The same in the font selected into `dc`, for text taken as it stands (no
// prefixes, no tabs: as with DT_NOPREFIX). False for a bad context or text,
// or when memory runs out.
bool GetTextLines(HDC dc, const WCHAR* text, int count, int width, UINT format, std::vector<TextLine>* lines);
