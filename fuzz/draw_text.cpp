// DrawTextW over any text, rectangle, format and font size, as help files
// and resource strings bring it. An input is a header of eight bytes (the
// format's bits, the rectangle's width and height, the font's height and
// style) and then the text as UTF-16, little-endian. What must hold: the
// measured height is whole lines, word-broken lines fit unless they are one
// word, the lines cover the text in order, and nothing is drawn outside the
// rectangle.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "device.h"
#include "gdi/surface.h"
#include "gdi/text_layout.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr uint32_t kPaper = 0xFF102030;
constexpr UINT kFormats = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE |
                          DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;

bool IsBreak(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }

// The lines of a text taken as it stands: in order, apart, and what lies
// between them only blanks and line breaks; a wrapped line fits its width
// unless it holds no blank to break at.
void CheckLines(HDC dc, const std::u16string& text, int width, UINT format) {
    std::vector<TextLine> lines;
    if (!GetTextLines(dc, text.c_str(), int(text.size()), width, format, &lines) || lines.empty()) abort();
    size_t at = 0;
    for (const TextLine& line : lines) {
        if (line.start < at || line.start + line.length > text.size()) abort();
        for (; at < line.start; ++at)
            if (!IsBreak(text[at])) abort();
        at = line.start + line.length;
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || line.length == 0) continue;
        SIZE size;
        GetTextExtentPoint32W(dc, text.c_str() + line.start, int(line.length), &size);
        const std::u16string shown = text.substr(line.start, line.length);
        if (size.cx > width && shown.find(u' ', 1) != std::u16string::npos) abort();
    }
    for (; at < text.size(); ++at)
        if (!IsBreak(text[at])) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    static std::vector<uint32_t> pixels(kWidth * kHeight);
    static HDC dc = GdiCreateSurfaceDC(Surface{pixels.data(), kWidth, kHeight, kWidth * 4}, POINT{0, 0},
                                       RECT{0, 0, kWidth, kHeight});
    const UINT format = (UINT(data[0]) | UINT(data[1]) << 8) & kFormats;
    const int width = int(int8_t(data[2])) * 2, height = int(int8_t(data[3])) * 2;
    const int left = data[4] % 64 - 16, top = data[5] % 64 - 16;
    LOGFONTW lf = {};
    lf.lfHeight = int8_t(data[6]);
    lf.lfWeight = data[7] & 1 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (data[7] & 2) != 0;
    lf.lfUnderline = (data[7] & 4) != 0;
    std::u16string text;
    for (size_t i = 8; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);

    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, data[7] & 8 ? OPAQUE : TRANSPARENT);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);

    RECT measured = {left, top, left + width, top + height};
    const int tall = DrawTextW(dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
    if (tm.tmHeight <= 0 || tall <= 0 || tall % tm.tmHeight != 0 || measured.bottom - measured.top != tall) abort();
    if ((format & DT_SINGLELINE) && tall != tm.tmHeight) abort();
    if (format & DT_NOPREFIX && !(format & DT_EXPANDTABS)) CheckLines(dc, text, width, format);

    for (uint32_t& p : pixels) p = kPaper;
    RECT box = {left, top, left + width, top + height};
    DrawTextW(dc, text.c_str(), int(text.size()), &box, format);
    if (!(format & DT_NOCLIP))
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((x < box.left || x >= box.right || y < box.top || y >= box.bottom) &&
                    pixels[size_t(y) * kWidth + x] != kPaper)
                    abort();
    SelectObject(dc, old);
    DeleteObject(font);
    return 0;
}
