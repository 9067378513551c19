// Line breaking for DrawTextW and the help viewer. Glyph advances simply
// add up, so one measuring pass over a paragraph gives the width of any
// stretch of it; no line measures the text that follows it.
#include "gdi/text_layout.h"

#include "gdi/text_run.h"
#include "kernel/entry_guard.h"

namespace {

// Breaks one paragraph (units `offset`..`offset + size` of the text) into
// lines no wider than `width`, at blanks; a single word that is wider stays
// whole (it is clipped, as on the device). `partial` is scratch space.
void WrapParagraph(FontFace* face, const WCHAR* para, size_t size, size_t offset, int width,
                   std::vector<int>* partial, std::vector<TextLine>* lines) {
    if (size == 0) {
        lines->push_back({offset, 0});
        return;
    }
    partial->resize(size);
    MeasureRun(face, para, int(size), partial->data());
    const int* through = partial->data();  // through[i]: width of units 0..i
    // A line never starts inside a surrogate pair, so this is the width of
    // units from..i as measured on their own.
    auto widthOf = [through](size_t from, size_t i) { return through[i] - (from ? through[from - 1] : 0); };
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && widthOf(start, end) <= width) ++end;
        if (end < size) {
            size_t lastBreak = 0;
            for (size_t k = end; k > start; --k)
                if (para[k] == u' ') {
                    lastBreak = k;
                    break;
                }
            if (lastBreak == 0) {
                // The first word does not fit: keep it whole up to its blank.
                size_t blank = start;
                while (blank < size && para[blank] != u' ') ++blank;
                end = blank;
            } else {
                end = lastBreak;
            }
        }
        if (end == start) end = start + 1;
        lines->push_back({offset + start, end - start});
        start = end;
        while (start < size && para[start] == u' ') ++start;
    }
}

}  // namespace

void BreakTextLines(FontFace* face, const WCHAR* text, size_t count, int width, UINT format,
                    std::vector<TextLine>* lines) {
    lines->clear();
    if (format & DT_SINGLELINE) {
        lines->push_back({0, count});
        return;
    }
    std::vector<int> partial;
    size_t pos = 0;
    while (true) {
        size_t nl = pos;
        while (nl < count && text[nl] != u'\r' && text[nl] != u'\n') ++nl;
        if (format & DT_WORDBREAK)
            WrapParagraph(face, text + pos, nl - pos, pos, width, &partial, lines);
        else
            lines->push_back({pos, nl - pos});
        if (nl == count) break;
        pos = nl + (text[nl] == u'\r' && nl + 1 < count && text[nl + 1] == u'\n' ? 2 : 1);
        // A break at the very end opens no further line.
        if (pos >= count) break;
    }
}

bool GetTextLines(HDC handle, const WCHAR* text, int count, int width, UINT format, std::vector<TextLine>* lines) {
    return GuardEntry(false, [&] {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || !text || !lines) return false;
        size_t n = count < 0 ? 0 : size_t(count);
        if (count < 0)
            while (text[n]) ++n;
        BreakTextLines(FaceOf(*dc), text, n, width, format, lines);
        return true;
    });
}
