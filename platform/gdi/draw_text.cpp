// DrawTextW: prefix underlines, line breaking at words, alignment in the
// rectangle, an ellipsis for a line that does not fit, and DT_CALCRECT.
#include <stdint.h>

#include <string>
#include <vector>

#include "gdi/pixels.h"
#include "gdi/text_layout.h"
#include "gdi/text_run.h"
#include "kernel/entry_guard.h"

namespace {
struct Line {
    const WCHAR* text = nullptr;
    int length = 0;
    int underline = -1;  // unit index within the line, or -1
    int width = 0;
};

// Removes '&' prefixes: "&&" is one '&', "&x" underlines x.
std::u16string StripPrefixes(const std::u16string& in, std::vector<int>* underlined) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 >= in.size()) break;
            ++i;
            if (in[i] != u'&') underlined->push_back(int(out.size()));
        }
        out += in[i];
    }
    return out;
}

// Cuts a line to fit `width` with "..." at its end; `cut` holds its text.
void AddEllipsis(FontFace* face, Line* line, int width, std::u16string* cut) {
    static const std::u16string dots = u"...";
    int dotsWidth = MeasureRun(face, dots.data(), 3);
    std::vector<int> partial(size_t(line->length) + 1);
    MeasureRun(face, line->text, line->length, partial.data());
    int keep = 0;
    while (keep < line->length && partial[size_t(keep)] + dotsWidth <= width) ++keep;
    *cut = std::u16string(line->text, size_t(keep)) + dots;
    line->text = cut->data();
    line->length = int(cut->size());
    if (line->underline >= keep) line->underline = -1;
}

// Each line's underline: the last underlined unit within it. Both lists
// run in the order of the text, so one walk serves them all.
void PlaceUnderlines(const std::vector<int>& underlined, const std::vector<TextLine>& breaks,
                     std::vector<Line>* lines) {
    size_t next = 0;
    for (size_t i = 0; i < breaks.size(); ++i) {
        const int start = int(breaks[i].start), end = start + int(breaks[i].length);
        while (next < underlined.size() && underlined[next] < start) ++next;
        while (next < underlined.size() && underlined[next] < end) (*lines)[i].underline = underlined[next++] - start;
    }
}

int DrawTextIn(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = DCFromHandle(handle);
    if (!dc || !text || !rect) return 0;
    FontFace* face = FaceOf(*dc);
    int n = count;
    if (n < 0)
        for (n = 0; text[n];) ++n;
    std::u16string source(text, size_t(n));
    if (format & DT_EXPANDTABS) {
        std::u16string expanded;
        for (char16_t c : source) {
            if (c == u'\t') expanded.append(8 - expanded.size() % 8, u' ');
            else expanded += c;
        }
        source = expanded;
    }
    std::vector<int> underlined;
    std::u16string shown = format & DT_NOPREFIX ? source : StripPrefixes(source, &underlined);
    // Work in a copy held within +-2^28, so the arithmetic below cannot overflow.
    auto held = [](LONG v) { return v < -(1 << 28) ? LONG(-(1 << 28)) : (v > (1 << 28) ? LONG(1 << 28) : v); };
    RECT box{held(rect->left), held(rect->top), held(rect->right), held(rect->bottom)};
    int width = box.right - box.left;

    std::vector<TextLine> breaks;
    BreakTextLines(face, shown.data(), shown.size(), width, format, &breaks);
    std::vector<Line> lines(breaks.size());
    for (size_t i = 0; i < breaks.size(); ++i) {
        lines[i].text = shown.data() + breaks[i].start;
        lines[i].length = int(breaks[i].length);
        lines[i].width = MeasureRun(face, lines[i].text, lines[i].length);
    }
    PlaceUnderlines(underlined, breaks, &lines);
    std::u16string cut;
    if (format & DT_END_ELLIPSIS) {
        Line& last = lines.back();
        if (last.width > width) {
            AddEllipsis(face, &last, width, &cut);
            last.width = MeasureRun(face, last.text, last.length);
        }
    }

    int lineHeight = face->ascent + face->descent;
    // Held like the rectangle: a text of millions of lines in a large font
    // must not overflow the bottom.
    const int64_t tall = int64_t(lineHeight) * int64_t(lines.size());
    int total = tall > (1 << 29) ? (1 << 29) : int(tall);
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = line.width > widest ? line.width : widest;
        rect->right = box.left + widest;
        rect->bottom = box.top + total;
        return total;
    }

    int y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
    }
    RECT clip = format & DT_NOCLIP ? EffectiveClip(*dc) : ToSurface(*dc, box);
    const RECT visible = Intersect(clip, EffectiveClip(*dc));
    bool underlineAll = dc->font && dc->font->logFont.lfUnderline;
    bool strike = dc->font && dc->font->logFont.lfStrikeOut;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = box.left;
        if (format & DT_CENTER) x = box.left + (width - line.width) / 2;
        else if (format & DT_RIGHT) x = box.right - line.width;
        int sx = AddClamped(x, dc->origin.x), sy = AddClamped(y + int64_t(i) * lineHeight, dc->origin.y);
        // Only lines near what the clip lets through are drawn (with room
        // for a glyph that reaches beyond its cell); lines run down the page.
        if (lineHeight > 0 && sy > int64_t(visible.bottom) + 2 * lineHeight) break;
        if (lineHeight > 0 && sy + 3 * int64_t(lineHeight) < visible.top) continue;
        if (dc->bkMode == OPAQUE)
            FillSurfaceRect(*dc, Intersect(RECT{sx, sy, sx + line.width, sy + lineHeight}, clip),
                            PixelFromColor(dc->bkColor));
        DrawRun(*dc, face, sx, sy, line.text, line.length, clip, underlineAll, strike, line.underline);
    }
    if (format & DT_SINGLELINE && format & (DT_VCENTER | DT_BOTTOM)) return y - box.top + total;
    return total;
}
}  // namespace

extern "C" int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return GuardEntry(0, [&] { return DrawTextIn(handle, text, count, rect, format); });
}
